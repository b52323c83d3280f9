#pragma once
// Easing functions of the tween engine, usable on their own. Every function maps the
// elapsed time of a tween (0..duration) to progress (0 at the start, 1 at the end;
// back and elastic overshoot). `overshootOrAmplitude` is the overshoot of the back
// eases and the amplitude of the elastic ones (below 1 counts as 1); `period` is the
// elastic period in the tween's time units (0: 0.3 of the duration, 0.45 for in-out).
#include <functional>

namespace engine {

enum class Ease {
    Unset,  // the tween engine's default, OutQuad
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

using EaseFunction = float (*)(float time, float duration, float overshootOrAmplitude, float period);

namespace Eases {
inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// The function of an ease kind (Unset gives OutQuad's).
EaseFunction ToFunction(Ease ease);
float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude = DEFAULT_OVERSHOOT,
               float period = 0.f);
// Progress at t in 0..1 (duration 1).
inline float Evaluate01(Ease ease, float t, float overshootOrAmplitude = DEFAULT_OVERSHOOT, float period = 0.f) {
    return Evaluate(ease, t, 1.f, overshootOrAmplitude, period);
}
// Name as written in data files ("OutQuad"), and back; unknown names give Unset.
const char* Name(Ease ease);
Ease FromName(const char* name);
}  // namespace Eases

}  // namespace engine
