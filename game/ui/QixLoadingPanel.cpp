/*
 * Drives a covering panel's alpha through its CanvasGroup and switches the content object on or
 * off, raising an event at each phase. The tweened fades and the instant switches handle both
 * alpha and content, while the routine fades change alpha alone and leave content to the caller.
 * The routines keep their clock in the member asyncDuration, so they must run one at a time.
 * QixPanel is separate: enabling it plays a fixed scale bounce, whose handle is kept in
 * sizeTweenChain.
 */
#include "game/ui/QixLoadingPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace Quobix::UI {

void QixLoadingPanel::Start() {
    SetAlpha(0);
    SetContent(false);
}

float QixLoadingPanel::alpha() const { return fadeContent ? fadeContent->alpha : 0.f; }
void QixLoadingPanel::SetAlpha(float a) {
    if (CanvasGroup* g = fadeContent.get()) g->alpha = a;
}
void QixLoadingPanel::SetContent(bool on) {
    if (GameObject* c = content.get()) c->SetActive(on);
}

// Content appears when the tween completes, so it is not seen through a half-transparent cover.
// Without a fadeContent no tween is made: the start event is raised, but no completion follows.
void QixLoadingPanel::FadeIn() {
    if (CanvasGroup* g = fadeContent.get()) {
        // The tween can outlast the panel, so the callback holds a Ref and tests it before
        // touching any member.
        Ref<QixLoadingPanel> self(this);
        TweenFade(g, 1.f, fadeInSettings.duration).SetEase(fadeInSettings.easeType).SetTarget(this).OnComplete([self] {
            if (!self) return;
            self->SetContent(true);
            self->FadeInComplete.Invoke(self.get());
        });
    }
    FadeInStart.Invoke(this);
}

// Mirror order of FadeIn: content goes at once, and then the emptied cover fades.
void QixLoadingPanel::FadeOut() {
    SetContent(false);
    if (CanvasGroup* g = fadeContent.get()) {
        Ref<QixLoadingPanel> self(this);
        TweenFade(g, 0.f, fadeOutSettings.duration).SetEase(fadeOutSettings.easeType).SetTarget(this).OnComplete([self] {
            if (self) self->FadeOutComplete.Invoke(self.get());
        });
    }
    FadeOutStart.Invoke(this);
}

Routine QixLoadingPanel::FadeInAsync() { return Fade(true); }
Routine QixLoadingPanel::FadeOutAsync() { return Fade(false); }

Routine QixLoadingPanel::Fade(bool in) {
    const AnimationSettings& s = in ? fadeInSettings : fadeOutSettings;
    (in ? FadeInStart : FadeOutStart).Invoke(this);
    asyncDuration = 0;
    // Ease and duration are read once up front, so settings changed during a fade take effect from
    // the next one.
    const EaseFunction ease = Eases::ToFunction(s.easeType);
    const float d = s.duration;
    while (asyncDuration < d) {
        asyncDuration += Time::unscaledDeltaTime();
        // Progress stops at 1: a long last frame never overshoots the end alpha.
        const float e = ease(std::min(asyncDuration, d), d, Eases::DEFAULT_OVERSHOOT, 0);
        // Both directions use the same rising curve, inverted for fading out. With a linear ease
        // and d = 0.3, at 0.075 s e is 0.25, so alpha is 0.25 going in and 0.75 going out.
        SetAlpha(in ? e : 1 - e);
        co_await NextFrame();
    }
    (in ? FadeInComplete : FadeOutComplete).Invoke(this);
}

void QixLoadingPanel::TurnOn() {
    SetAlpha(1);
    SetContent(true);
    TurnOnComplete.Invoke(this);
}

void QixLoadingPanel::TurnOff() {
    SetAlpha(0);
    SetContent(false);
    TurnOffComplete.Invoke(this);
}

// QixPanel ----------------------------------------------------------------------------

void QixPanel::OnEnable() {
    rectTransform = GetComponent<RectTransform>();
    Transform* t = transform();
    t->set_localScale({0.8f, 0.8f, 0.f});
    // Bound to the panel: its object is never touched once the panel is gone.
    Sequence s = Tweens::NewSequence().SetTarget(this);
    // Five steps of 0.1 s close in on 1 from alternating sides: 0.02 above, 0.014 below, 0.004
    // above, 0.0028 below, then exactly 1, half a second in all.
    s.Append(TweenLocalScale(t, 1.02f, 0.1f).SetEase(Ease::OutSine));
    s.Append(TweenLocalScale(t, 0.986f, 0.1f).SetEase(Ease::InOutSine));
    s.Append(TweenLocalScale(t, 1.004f, 0.1f).SetEase(Ease::InOutSine));
    s.Append(TweenLocalScale(t, 0.9972f, 0.1f).SetEase(Ease::InOutSine));
    s.Append(TweenLocalScale(t, 1.f, 0.1f).SetEase(Ease::OutSine));
    Ref<QixPanel> self(this);
    s.OnComplete([self] {
        if (self) self->sizeTweenChain = Sequence();
    });
    sizeTweenChain = s;
}

void QixPanel::OnDisable() { sizeTweenChain = Sequence(); }  // it runs out by itself

void QixPanel::OnDestroy() {
    // Also a bounce that a disable forgot: every sequence of this panel ends here.
    sizeTweenChain.Kill();
    Tweens::Kill(this);
}

}  // namespace Quobix::UI
