/*
 * Runs a prize wheel through a series of spins. Show resets the totals and slides the parts in, a
 * tap starts the first spin, and Update turns the disc until it stops and the slice under the
 * pointer is read from its angle. That slice decides what follows: a popup, a burst of icons to
 * the target, or a burst into the collect button's running total. These paths meet in
 * ProcessSpinComplete, which spins again, waits for a tap on the collect button, or closes the
 * wheel. The current slice index and the remaining spins carry the state between these steps.
 */
#include "game/home/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/text/Formatter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/LocalizationManager.h"
#include "game/home/WheelSlice.h"
#include "game/ui/QixCurrencyExplosion.h"

using namespace engine;
using Quobix::UI::QixCurrencyExplosion;

namespace Quobix::Wheel {

namespace {

void Analytics(const char* name) { KitCalls::CustomEvent(name, KitCalls::Properties::object()); }

// The disc's angle measured from the pointer's reference: z - 180, in [0, 360).
float PointerAngleOf(float z) {
    // fmod keeps the sign of its first argument, hence the correction: z = 90 gives -90 and then
    // 270.
    float a = std::fmod(z - 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a;
}

float DiscZ(Transform* disc) {
    float z = std::fmod(disc->localEulerAngles().z, 360.f);
    if (z < 0) z += 360.f;
    return z;
}

RectTransform* RectOf(Component* c) { return c ? c->GetComponent<RectTransform>() : nullptr; }

// Shows `shown` with what `source` shows, or hides it while `source` is hidden.
template <class T, class Copy>
void Mirror(T* source, T* shown, Copy copy) {
    if (!shown) return;
    const bool visible = source && source->gameObject()->activeSelf();
    shown->gameObject()->SetActive(visible);
    if (visible) copy(*source, *shown);
}

}  // namespace

// Slice numbers run against the measured angle. With 8 slices, z = 230 measures 50, which lies in
// sector 1 and gives slice 7; z = 180 measures 0 and gives slice 0.
int Wheel::SliceIndexAt(float z, int n) {
    if (n <= 0) return 0;
    const float a = PointerAngleOf(z);
    // Adding 360 to a tiny negative angle can round to exactly 360, which would give sector n; the
    // min keeps it at n - 1.
    const int sector = std::min(n - 1, static_cast<int>(std::floor(a / 360.f * static_cast<float>(n))));
    return ((n - sector) % n + n) % n;
}

// The ticker's tilt for the position f within a sector, from 0 to 1. It starts at 0.75, reaches
// -22.5 degrees at the sector's border, goes on from there to almost -45 just before 0.25 of the
// next sector, and then snaps back to 0.
float Wheel::PointerAngle(float f) {
    if (f > 0.75f) return -90.f * (f - 0.75f);
    if (f < 0.25f) return -90.f * (f + 0.25f);
    return 0.f;
}

void Wheel::Awake() {
    Current.Set(this);
    // The resting positions must be read before anything moves the parts, as Show and Hide build
    // their start and end points from them.
    if (headerTransform) initialHeaderRectTransformAnchoredPosition = headerTransform->anchoredPosition();
    if (collectButtonTransform) {
        initialCollectButtonRectTransformAnchoredPosition = collectButtonTransform->anchoredPosition();
        collectButtonTransform->set_anchoredPosition({initialCollectButtonRectTransformAnchoredPosition.x, HIDDEN_COLLECT_Y});
    }
    if (rewardTransform) rewardTransform->gameObject()->SetActive(false);
    // Neither button takes taps before the wheel opens.
    if (collectButton) collectButton->set_interactable(false);
    if (spinButton) spinButton->gameObject()->SetActive(false);
    Hide(false);
}

void Wheel::OnDestroy() {
    StopTweens();
    // StopTweens leaves the popup's tween alone, so it is ended here.
    if (rewardTransform) Tweens::Kill(rewardTransform.get());
    Current.Clear(this);
}

void Wheel::StopTweens() {
    if (innerTransform) Tweens::Kill(innerTransform.get());
    if (headerTransform) Tweens::Kill(headerTransform.get());
    if (collectButtonTransform) Tweens::Kill(collectButtonTransform.get());
    if (introTransform) Tweens::Kill(introTransform.get());
}

bool Wheel::IsShown() const { return canvas && canvas->enabled(); }

// An index out of range, or any index on a wheel without slices, gives null, which the callers
// check for.
WheelSlice* Wheel::SliceAt(int index) const {
    if (index < 0 || index >= static_cast<int>(slices.size())) return nullptr;
    return slices[static_cast<size_t>(index)].get();
}

void Wheel::SetSpinText(int value) {
    if (!spinText) return;
    spinText->set_text(Formatter::Format(LocalizationManager::GetTranslation(spinTextKey), value));
}

void Wheel::SetCollectAmountText(int value) {
    if (collectButtonAmountText) collectButtonAmountText->set_text(std::to_string(value));
}

void Wheel::Show(int spinCount, std::shared_ptr<Sprite> sprite, bool showHeaderImage) {
    Analytics("wheel_show");
    if (headerImageObject) headerImageObject->SetActive(showHeaderImage);
    spins = spinCount;
    SetSpinText(spins);
    animationCollectAmount = 0;
    collectAmount = 0;
    collectSprite = std::move(sprite);

    if (canvas) canvas->set_enabled(true);
    if (innerTransform) innerTransform->set_localScale(Vector3(0));
    // A random start matters for the result: the speed follows a fixed ramp per frame, so with
    // unchanged settings a spin turns the disc by the same angle.
    if (wheelTransform) wheelTransform->set_localEulerAngles({0, 0, Random::value() * 360.f});
    if (tickerTransform) tickerTransform->set_localEulerAngles({0, 0, 0});

    if (introTransform) {
        introTransform->set_localScale(Vector3(1));
        introTransform->gameObject()->SetActive(true);
    }
    if (introText) introText->set_text(std::to_string(spins));

    if (headerTransform)
        headerTransform->set_anchoredPosition({initialHeaderRectTransformAnchoredPosition.x, HIDDEN_HEADER_Y});
    if (collectButtonTransform)
        collectButtonTransform->set_anchoredPosition(
            {initialCollectButtonRectTransformAnchoredPosition.x, HIDDEN_COLLECT_Y});
    if (collectButton) collectButton->set_interactable(false);
    if (collectButtonImage) {
        collectButtonImage->set_sprite(collectSprite);
        // No collected slice on this wheel: the button shows no icon rather than a blank box.
        collectButtonImage->set_enabled(static_cast<bool>(collectSprite));
    }
    SetCollectAmountText(0);

    // A closing animation may still be running; left alone, it would go on shrinking the disc and
    // switch the canvas off at its end.
    StopTweens();
    // The disc begins to grow at 1.5 s, just after the intro number has begun to shrink at 1.4 s.
    if (innerTransform)
        TweenLocalScale(innerTransform.get(), 1.f, 1.f).SetEase(Ease::OutElastic).SetDelay(1.5f).SetUpdate(true);
    if (headerTransform)
        TweenAnchorPos(headerTransform.get(), initialHeaderRectTransformAnchoredPosition, 0.5f)
            .SetEase(Ease::OutQuad)
            .SetUpdate(true);
    if (collectButtonTransform)
        TweenAnchorPos(collectButtonTransform.get(), initialCollectButtonRectTransformAnchoredPosition, 0.5f)
            .SetEase(Ease::OutQuad)
            .SetUpdate(true);
    if (introTransform) {
        Ref<Wheel> self(this);
        TweenLocalScale(introTransform.get(), 0.f, 0.5f)
            .SetEase(Ease::InOutElastic)
            .SetDelay(1.4f)
            .SetUpdate(true)
            .OnComplete([self] {
                if (self) self->OnIntroTweenComplete();
            });
    }
    if (spinButton) spinButton->gameObject()->SetActive(true);
}

// Without animation the canvas goes off at once and no event is sent. With it, the canvas stays on
// until the disc has shrunk, which takes 0.75 s and so outlasts the 0.5 s slides of the header and
// the button.
void Wheel::Hide(bool animate) {
    if (!animate) {
        if (canvas) canvas->set_enabled(false);
        return;
    }
    Analytics("wheel_hide");
    if (innerTransform) Tweens::Kill(innerTransform.get());
    if (headerTransform) Tweens::Kill(headerTransform.get());
    if (collectButtonTransform) Tweens::Kill(collectButtonTransform.get());
    Ref<Wheel> self(this);
    if (innerTransform) {
        TweenLocalScale(innerTransform.get(), 0.f, 0.75f).SetEase(Ease::InBack).SetUpdate(true).OnComplete([self] {
            if (self) self->OnHideTweenComplete();
        });
    } else {
        OnHideTweenComplete();
    }
    if (headerTransform)
        TweenAnchorPos(headerTransform.get(), Vector2(initialHeaderRectTransformAnchoredPosition.x, HIDDEN_HEADER_Y), 0.5f)
            .SetEase(Ease::OutQuad)
            .SetUpdate(true);
    if (collectButtonTransform)
        TweenAnchorPos(collectButtonTransform.get(),
                       Vector2(initialCollectButtonRectTransformAnchoredPosition.x, HIDDEN_COLLECT_Y), 0.5f)
            .SetEase(Ease::OutQuad)
            .SetUpdate(true);
}

void Wheel::OnIntroTweenComplete() {
    if (introTransform) introTransform->gameObject()->SetActive(false);
}

void Wheel::OnHideTweenComplete() {
    if (canvas) canvas->set_enabled(false);
}

void Wheel::InitSlice(int sliceIndex, bool collect, bool showPopup, uint32_t amount, std::shared_ptr<Sprite> sprite,
                      std::shared_ptr<Sprite> explosionSprite, const std::string& textContent) {
    if (WheelSlice* slice = SliceAt(sliceIndex))
        slice->Init(collect, showPopup, amount, std::move(sprite), std::move(explosionSprite), textContent);
}

void Wheel::OnSpinButtonClick() {
    if (spinning) return;
    Analytics("wheel_spin");
    // The spinning flag drops between the spins of a series, so hiding the button is what keeps a
    // tap from starting an extra one there.
    if (spinButton) spinButton->gameObject()->SetActive(false);
    Spin();
}

void Wheel::Spin() {
    speed = 0;
    spinning = true;
    slowingDown = false;
}

void Wheel::Update() {
    if (!spinning || !wheelTransform) return;
    // Speed is in degrees per call, not per second, so the length of a spin depends on the frame
    // rate.
    wheelTransform->Rotate(Vector3(0, 0, 1), speed);
    const float a = PointerAngleOf(DiscZ(wheelTransform.get()));
    const int n = static_cast<int>(slices.size());
    const float p = a / 360.f * static_cast<float>(n);
    // The fraction of the current sector already passed: 50 degrees with 8 slices gives p = 1.11
    // and f = 0.11, which tilts the ticker by about -32.5 degrees.
    const float f = p - std::floor(p);
    if (tickerTransform) tickerTransform->set_localEulerAngles({0, 0, PointerAngle(f)});
    if (!slowingDown) {
        speed += speedIncrement;
        // The top speed may be exceeded by up to one increment; braking begins on the next call.
        if (speed > maxSpeed) slowingDown = true;
        return;
    }
    speed -= speedDecrement;
    if (speed >= 0.01f) return;
    StopSpin();
}

void Wheel::StopSpin() {
    spinning = false;
    speed = 0;
    if (tickerTransform) tickerTransform->set_localEulerAngles({0, 0, 0});
    OnSpinStopped(DiscZ(wheelTransform.get()));
}

void Wheel::OnSpinStopped(float z) {
    const int n = static_cast<int>(slices.size());
    // Stored before anything else because the coroutines and the collect burst look up the slice
    // again through this index.
    currentSliceIndex = SliceIndexAt(z, n);
    OnResult.Invoke(this, currentSliceIndex);
    WheelSlice* slice = SliceAt(currentSliceIndex);
    if (slice) slice->Highlight();
    // Only a slice that is neither collected nor shown in the popup bursts here, straight to the
    // end target; a collected one gets its burst in ProcessCollectAnimation. The icon count
    // follows the amount up to the limit, so 7 gives 7 icons and 45 gives 20.
    if (slice && !slice->Collect() && !slice->ShowPopup() && slice->ExplosionSprite() && currencyExplosion) {
        currencyExplosion->set_sprite(slice->ExplosionSprite());
        currencyExplosion->Trigger(static_cast<int>(std::min<uint32_t>(slice->Amount(), MAX_ICONS)),
                                   RectOf(slice->Image()), endCurrencyExplosionTarget.get());
    }
    spins -= 1;
    SetSpinText(spins);
    // The popup path reaches ProcessSpinComplete by itself once the popup has closed; the other
    // path waits 1 s so that the highlight can be seen.
    if (slice && slice->ShowPopup()) StartCoroutine(ShowResult());
    else StartCoroutine(ProcessSpinComplete(1.f, false));
}

Routine Wheel::ShowResult() {
    co_await WaitForSecondsRealtime(0.25f);
    if (WheelSlice* slice = SliceAt(currentSliceIndex)) {
        Mirror(slice->Image(), rewardImage.get(), [](Image& from, Image& to) { to.set_sprite(from.sprite()); });
        Mirror(slice->Text(), rewardText.get(), [](engine::Text& from, engine::Text& to) { to.set_text(from.text()); });
    }
    if (rewardTransform) {
        rewardTransform->set_localScale(Vector3(0));
        // An earlier popup's growth must not go on working against the new one.
        Tweens::Kill(rewardTransform.get());
        TweenLocalScale(rewardTransform.get(), 1.f, 1.f).SetEase(Ease::OutElastic).SetUpdate(true);
        rewardTransform->gameObject()->SetActive(true);
    }
    co_await WaitForSecondsRealtime(2.f);
    if (rewardTransform) rewardTransform->gameObject()->SetActive(false);
    StartCoroutine(ProcessSpinComplete(0.f, false));
}

// Decides what follows a spin. A collected slice passes through twice: first to start its burst,
// then, when the burst ends, with skipCollection set, without which it would be collected again
// and again. A positive delay is waited out, zero waits for the next frame, and a negative one
// goes on at once.
Routine Wheel::ProcessSpinComplete(float delay, bool skipCollection) {
    WheelSlice* slice = SliceAt(currentSliceIndex);
    if (slice && slice->Collect() && !skipCollection) {
        ProcessCollectAnimation();
        co_return;
    }
    if (delay >= 0) {
        if (delay > 0) co_await WaitForSecondsRealtime(delay);
        else co_await NextFrame();
    }
    if (spins > 0) {
        Spin();
        co_return;
    }
    // The wheel stays open here until the collect button is tapped, and that tap leads to the
    // closing.
    if (collectAmount > 0) {
        if (collectButton) collectButton->set_interactable(true);
        co_return;
    }
    HideCollectButton();
    co_await WaitForSecondsRealtime(1.f);
    OnEnd.Invoke(this);
    Hide(true);
}

void Wheel::ProcessCollectAnimation() {
    WheelSlice* slice = SliceAt(currentSliceIndex);
    const uint32_t amount = slice ? slice->Amount() : 0;
    collectAmount += static_cast<int>(amount);
    // A slice worth nothing still flies one icon, which adds nothing, so the showing goes on.
    const int k = std::max(1, static_cast<int>(std::min<uint32_t>(amount, MAX_ICONS)));
    // Whole-number division: 7 gives 7 icons of 1, and 45 gives 20 icons of 2. The lower limit of
    // 1 on k also prevents a division by zero.
    animationCollectAmountIncrement = static_cast<int>(amount) / k;
    if (!currencyExplosion) {
        // No burst to wait for: the total shows at once.
        animationCollectAmount += animationCollectAmountIncrement * k;
        OnCurrencyExplosionComplete(nullptr);
        return;
    }
    currencyExplosion->set_sprite(collectSprite);
    currencyExplosion->Trigger(k, RectOf(slice ? slice->Image() : nullptr), RectOf(collectButtonImage.get()));
    // The flag keeps the handlers from being added twice, which would count an icon double.
    if (!_collectHandlersOn) {
        currencyExplosion->ObjectComplete.Subscribe(this, &Wheel::OnCurrencyExplosionObjectComplete);
        currencyExplosion->ExplosionComplete.Subscribe(this, &Wheel::OnCurrencyExplosionComplete);
        _collectHandlersOn = true;
    }
}

void Wheel::OnCurrencyExplosionObjectComplete() {
    animationCollectAmount += animationCollectAmountIncrement;
    SetCollectAmountText(animationCollectAmount);
}

void Wheel::OnCurrencyExplosionComplete(QixCurrencyExplosion*) {
    // The same burst object also serves uncollected slices and the final payout, so handlers left
    // on it would react to those bursts and move the total or the series on.
    if (currencyExplosion && _collectHandlersOn) {
        currencyExplosion->ObjectComplete.Unsubscribe(this, &Wheel::OnCurrencyExplosionObjectComplete);
        currencyExplosion->ExplosionComplete.Unsubscribe(this, &Wheel::OnCurrencyExplosionComplete);
    }
    _collectHandlersOn = false;
    StartCoroutine(ProcessSpinComplete(0.5f, true));
    // The steps may fall short of the total (45 in 20 icons of 2): the exact total shows now.
    animationCollectAmount = collectAmount;
    SetCollectAmountText(collectAmount);
}

void Wheel::OnCollectButtonClick() {
    // Switched off first, so a second tap during the final burst cannot start another one.
    if (collectButton) collectButton->set_interactable(false);
    ProcessEndCollectAnimation();
}

void Wheel::ProcessEndCollectAnimation() {
    if (!currencyExplosion) {
        OnEndCurrencyExplosionComplete(nullptr);
        return;
    }
    // Removing the handler before adding it leaves a single subscription, so OnEnd is not raised
    // twice for one burst.
    currencyExplosion->ExplosionComplete.Unsubscribe(this, &Wheel::OnEndCurrencyExplosionComplete);
    currencyExplosion->ExplosionComplete.Subscribe(this, &Wheel::OnEndCurrencyExplosionComplete);
    currencyExplosion->set_sprite(collectSprite);
    currencyExplosion->Trigger(std::clamp(collectAmount, 0, MAX_ICONS), RectOf(collectButtonImage.get()),
                               endCurrencyExplosionTarget.get());
}

void Wheel::OnEndCurrencyExplosionComplete(QixCurrencyExplosion*) {
    if (currencyExplosion) currencyExplosion->ExplosionComplete.Unsubscribe(this, &Wheel::OnEndCurrencyExplosionComplete);
    // Listeners hear of the end before the closing animation starts, while the canvas is still on.
    OnEnd.Invoke(this);
    Hide(true);
}

void Wheel::HideCollectButton() {
    if (!collectButtonTransform) return;
    // Show's slide-in drives the same position, so it has to end before the slide-out begins.
    Tweens::Kill(collectButtonTransform.get());
    TweenAnchorPos(collectButtonTransform.get(),
                   Vector2(initialCollectButtonRectTransformAnchoredPosition.x, HIDDEN_COLLECT_Y), 0.5f)
        .SetEase(Ease::OutQuad)
        .SetUpdate(true);
}

}  // namespace Quobix::Wheel
