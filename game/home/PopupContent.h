#pragma once
// The content of a home pop-up (modes, skins) unfolds from a flat line once the pop-up is
// shown, and folds back before it hides; `done` runs at the end, or at once without one.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"
#include "game/home/HomeManager.h"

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

// Shows a pop-up's content over the home, whose own interface makes way; `unfolded` runs
// once the content is open.
inline void Open(engine::RectTransform* content, std::function<void()> unfolded) {
    Unfold(content, std::move(unfolded));
    if (HomeManager* home = HomeManager::Instance()) home->DisplayHomeUI(false);
}

// Folds the content, then hides the pop-up and gives the home its interface back, unless
// the pop-up's owner is gone by then.
inline void Close(engine::RectTransform* content, engine::Ref<engine::Component> owner,
                  engine::Ref<engine::GameObject> popup) {
    Fold(content, [owner, popup] {
        if (!owner) return;
        if (popup) popup->SetActive(false);
        if (HomeManager* home = HomeManager::Instance()) home->DisplayHomeUI(true);
    });
}

}  // namespace PopupContent
