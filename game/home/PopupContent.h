#pragma once
// The content of a home pop-up (modes, skins) unfolds from a flat line once the pop-up is
// shown, and folds back before it hides; `done` runs at the end, or at once without one.
#include <functional>

#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"

namespace PopupContent {

inline void Unfold(engine::RectTransform* content, std::function<void()> done) {
    if (!content) return done();
    content->transform()->set_localScale({1, 0, 1});
    engine::TweenLocalScaleY(content->transform(), 1.f, 0.2f).SetDelay(0.2f).OnComplete(std::move(done));
}

inline void Fold(engine::RectTransform* content, std::function<void()> done) {
    if (!content) return done();
    content->transform()->set_localScale({1, 1, 1});
    engine::TweenLocalScaleY(content->transform(), 0.f, 0.2f).OnComplete(std::move(done));
}

}  // namespace PopupContent
