/*
 * Runs the hungry-mode timer as a tween on the fill image. ShowHungryMode stores the callback,
 * raises the flag and starts the tween; its completion calls EndHungryMode, which clears the state
 * and then runs the callback. A second call before the end replaces the stored callback, so the
 * earlier one is dropped.
 */
#include "game/match/extras/ExtraUIView.h"

namespace Quobix::Extra {

void ExtraUIView::Awake() {
    if (hungryModeObject) hungryModeObject->SetActive(false);
}

void ExtraUIView::OnDestroy() {
    // The timer's end must not run once the view is gone.
    hungryModeTween.Kill();
}

void ExtraUIView::ShowHungryMode(float duration, std::function<void()> callback) {
    hungryModeCallback = std::move(callback);
    _hungryMode = true;
    if (hungryModeObject) hungryModeObject->SetActive(true);
    engine::Image* fill = hungryModelFill.get();
    // Filled before the tween is built, since the tween reads its start value from the image.
    if (fill) fill->set_fillAmount(1.f);
    hungryModeTween.Kill();
    engine::Ref<engine::Image> fillRef(fill);
    engine::Ref<ExtraUIView> self(this);
    hungryModeTween = engine::Tweens::To<float>([fillRef] { return fillRef ? fillRef->fillAmount() : 0.f; },
                                                [fillRef](const float& v) {
                                                    if (fillRef) fillRef->set_fillAmount(v);
                                                },
                                                0.f, duration)
                          .SetTarget(this)
                          .OnComplete([self] {
                              if (self) self->EndHungryMode();
                          });
}

void ExtraUIView::EndHungryMode() {
    _hungryMode = false;
    if (hungryModeObject) hungryModeObject->SetActive(false);
    // Moved out and cleared before the call, so a callback that starts the timer again keeps its
    // new callback.
    auto callback = std::move(hungryModeCallback);
    hungryModeCallback = nullptr;
    if (callback) callback();
}

}  // namespace Quobix::Extra
