/*
 * Springs the content from nothing to full size over one second whenever the pop-up is enabled;
 * the tween's completion is what arms the close button.
 */
#include "game/match/extras/ContentUnlockPopup.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperties.h"

namespace Quobix::Extra {

void ContentUnlockPopup::Awake() {
    if (innerTransform) innerTransform->set_localScale(engine::Vec3::zero);
}

void ContentUnlockPopup::OnEnable() {
    engine::Transform* inner = innerTransform.get();
    if (!inner) return;
    inner->set_localScale(engine::Vec3::zero);
    // An earlier tween still running would fight over the same scale.
    engine::Tweens::Kill(inner);
    // The callback tests this reference because the pop-up may be gone before the tween ends.
    engine::Ref<ContentUnlockPopup> self(this);
    engine::TweenLocalScale(inner, 1.f, 1.f).SetEase(engine::Ease::OutElastic).OnComplete([self] {
        if (self) self->tweenComplete = true;
    });
}

void ContentUnlockPopup::OnCloseButtonClick() {
    if (tweenComplete) gameObject()->SetActive(false);
}

}  // namespace Quobix::Extra
