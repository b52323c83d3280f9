/*
 * Computes tween progress from elapsed time with a set of easing curves that share one signature.
 * TABLE ties an Ease to its name and function; ToFunction, Name and FromName search it, and
 * Evaluate calls the function found. Most curves start by normalising time through Norm, and the
 * in-out ones double it to join two half-height pieces at 0.5. The functions keep no state, and
 * parameters a curve doesn't use are ignored.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.f;

// A duration of zero or less counts as finished and avoids the division. The result is not
// clamped: time 3 of duration 2 gives 1.5, so callers wanting 0..1 must limit the time themselves.
float Norm(float time, float duration) {
    if (duration <= 0.f) return 1.f;
    return time / duration;
}

float Linear(float t, float d, float, float) { return Norm(t, d); }

float InSine(float t, float d, float, float) { return 1.f - std::cos(Norm(t, d) * HALF_PI); }
float OutSine(float t, float d, float, float) { return std::sin(Norm(t, d) * HALF_PI); }
float InOutSine(float t, float d, float, float) { return -0.5f * (std::cos(PI * Norm(t, d)) - 1.f); }

float InQuad(float t, float d, float, float) { t = Norm(t, d); return t * t; }
float OutQuad(float t, float d, float, float) { t = Norm(t, d); return -t * (t - 2.f); }
// The doubled time runs 0..2 and the pieces meet at 0.5. At three quarters t is 1.5, then 0.5,
// giving 0.875.
float InOutQuad(float t, float d, float, float) {
    t = Norm(t, d) * 2.f;
    if (t < 1.f) return 0.5f * t * t;
    t -= 1.f;
    return -0.5f * (t * (t - 2.f) - 1.f);
}

float InCubic(float t, float d, float, float) { t = Norm(t, d); return t * t * t; }
float OutCubic(float t, float d, float, float) { t = Norm(t, d) - 1.f; return t * t * t + 1.f; }
float InOutCubic(float t, float d, float, float) {
    t = Norm(t, d) * 2.f;
    if (t < 1.f) return 0.5f * t * t * t;
    // Shifting by 2 makes t run from -1 to 0, so the same power eases out: at three quarters t is
    // -0.5 and the result 0.9375.
    t -= 2.f;
    return 0.5f * (t * t * t + 2.f);
}

float InQuart(float t, float d, float, float) { t = Norm(t, d); return t * t * t * t; }
// An even power is positive for negative t, so the sign is flipped here, unlike in the cubic and
// quintic forms.
float OutQuart(float t, float d, float, float) { t = Norm(t, d) - 1.f; return -(t * t * t * t - 1.f); }
float InOutQuart(float t, float d, float, float) {
    t = Norm(t, d) * 2.f;
    if (t < 1.f) return 0.5f * t * t * t * t;
    t -= 2.f;
    return -0.5f * (t * t * t * t - 2.f);
}

float InQuint(float t, float d, float, float) { t = Norm(t, d); return t * t * t * t * t; }
float OutQuint(float t, float d, float, float) { t = Norm(t, d) - 1.f; return t * t * t * t * t + 1.f; }
float InOutQuint(float t, float d, float, float) {
    t = Norm(t, d) * 2.f;
    if (t < 1.f) return 0.5f * t * t * t * t * t;
    t -= 2.f;
    return 0.5f * (t * t * t * t * t + 2.f);
}

float InExpo(float t, float d, float, float) {
    t = Norm(t, d);
    // The power never reaches 0 and would start at 2^-10, about 0.001, so the start is pinned.
    return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
}
float OutExpo(float t, float d, float, float) {
    t = Norm(t, d);
    // Pinned for the same reason at the other end, where the formula stops near 0.999.
    return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}
float InOutExpo(float t, float d, float, float) {
    t = Norm(t, d);
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(2.f, 10.f * (t - 1.f));
    return 0.5f * (2.f - std::pow(2.f, -10.f * (t - 1.f)));
}

// The max keeps the square root from giving NaN when time runs past the duration and 1 - t * t
// turns negative.
float InCirc(float t, float d, float, float) { t = Norm(t, d); return -(std::sqrt(std::max(0.f, 1.f - t * t)) - 1.f); }
float OutCirc(float t, float d, float, float) { t = Norm(t, d) - 1.f; return std::sqrt(std::max(0.f, 1.f - t * t)); }
float InOutCirc(float t, float d, float, float) {
    t = Norm(t, d) * 2.f;
    if (t < 1.f) return -0.5f * (std::sqrt(std::max(0.f, 1.f - t * t)) - 1.f);
    t -= 2.f;
    return 0.5f * (std::sqrt(std::max(0.f, 1.f - t * t)) + 1.f);
}

// Elastic: the amplitude a (at least 1) and the period p in time units; s is the phase
// that makes the curve start at 0 and end at 1.
void ElasticParams(float d, float& a, float& p, float& s, float defaultPeriodFactor) {
    // The period is in time units, hence the factor d: a duration of 2 gives 0.6 with the factor
    // 0.3 and 0.9 with the in-out factor 0.45.
    if (p == 0.f) p = (d > 0.f ? d : 1.f) * defaultPeriodFactor;
    // An amplitude below 1 couldn't cancel the offset of 1 at the curve's end, and asin(1 / a)
    // would be undefined.
    if (a < 1.f) {
        a = 1.f;
        s = p / 4.f;
    } else {
        // Chosen so that a * sin(s * TWO_PI / p) is 1: for a = 2 the angle is 30 degrees and s is
        // p / 12.
        s = p / TWO_PI * std::asin(1.f / a);
    }
}
float InElastic(float t, float d, float a, float p) {
    // Both ends return exact values, because the decaying power leaves a small remainder at the
    // start.
    if (t <= 0.f) return 0.f;
    float n = Norm(t, d);
    if (n >= 1.f) return 1.f;
    if (d <= 0.f) d = 1.f;
    float s;
    ElasticParams(d, a, p, s, 0.3f);
    n -= 1.f;
    // n runs from -1 to 0, so the swing grows towards the end. n * d turns it back into time units
    // to match s and p.
    return -(a * std::pow(2.f, 10.f * n) * std::sin((n * d - s) * TWO_PI / p));
}
float OutElastic(float t, float d, float a, float p) {
    if (t <= 0.f) return 0.f;
    float n = Norm(t, d);
    if (n >= 1.f) return 1.f;
    if (d <= 0.f) d = 1.f;
    float s;
    ElasticParams(d, a, p, s, 0.3f);
    return a * std::pow(2.f, -10.f * n) * std::sin((n * d - s) * TWO_PI / p) + 1.f;
}
float InOutElastic(float t, float d, float a, float p) {
    if (t <= 0.f) return 0.f;
    float n = Norm(t, d) * 2.f;
    if (n >= 2.f) return 1.f;
    if (d <= 0.f) d = 1.f;
    float s;
    ElasticParams(d, a, p, s, 0.3f * 1.5f);
    // Both branches give 0.5 at n = 1, where the growing swing hands over to the fading one.
    if (n < 1.f) {
        n -= 1.f;
        return -0.5f * (a * std::pow(2.f, 10.f * n) * std::sin((n * d - s) * TWO_PI / p));
    }
    n -= 1.f;
    return a * std::pow(2.f, -10.f * n) * std::sin((n * d - s) * TWO_PI / p) * 0.5f + 1.f;
}

// Negative while t is below s / (s + 1): with s = 1.70158, t = 0.5 gives about -0.088. With s = 0
// this is a plain cubic.
float InBack(float t, float d, float s, float) { t = Norm(t, d); return t * t * ((s + 1.f) * t - s); }
float OutBack(float t, float d, float s, float) {
    t = Norm(t, d) - 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}
float InOutBack(float t, float d, float s, float) {
    t = Norm(t, d) * 2.f;
    // Each piece has half height, which would halve the overshoot; the larger s keeps it near 0.1
    // for the default overshoot.
    s *= 1.525f;
    if (t < 1.f) return 0.5f * (t * t * ((s + 1.f) * t - s));
    t -= 2.f;
    return 0.5f * (t * t * ((s + 1.f) * t + s) + 2.f);
}

float BounceOut01(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// The out curve turned around in both time and value.
float InBounce(float t, float d, float, float) { return 1.f - BounceOut01(1.f - Norm(t, d)); }
float OutBounce(float t, float d, float, float) { return BounceOut01(Norm(t, d)); }
float InOutBounce(float t, float d, float, float) {
    float n = Norm(t, d);
    // The first half is the in curve at half height: n = 0.25 gives (1 - 0.765625) * 0.5, about
    // 0.117.
    if (n < 0.5f) return (1.f - BounceOut01(1.f - n * 2.f)) * 0.5f;
    return BounceOut01(n * 2.f - 1.f) * 0.5f + 0.5f;
}

struct Entry {
    Ease ease;
    const char* name;
    EaseFunction fn;
};
// Rows are found by their ease value, not by position, so their order is free. An Ease added
// without a row would run as OutQuad and be named "Unset".
constexpr Entry TABLE[] = {
    {Ease::Unset, "Unset", OutQuad},
    {Ease::Linear, "Linear", Linear},
    {Ease::InSine, "InSine", InSine}, {Ease::OutSine, "OutSine", OutSine}, {Ease::InOutSine, "InOutSine", InOutSine},
    {Ease::InQuad, "InQuad", InQuad}, {Ease::OutQuad, "OutQuad", OutQuad}, {Ease::InOutQuad, "InOutQuad", InOutQuad},
    {Ease::InCubic, "InCubic", InCubic}, {Ease::OutCubic, "OutCubic", OutCubic},
    {Ease::InOutCubic, "InOutCubic", InOutCubic},
    {Ease::InQuart, "InQuart", InQuart}, {Ease::OutQuart, "OutQuart", OutQuart},
    {Ease::InOutQuart, "InOutQuart", InOutQuart},
    {Ease::InQuint, "InQuint", InQuint}, {Ease::OutQuint, "OutQuint", OutQuint},
    {Ease::InOutQuint, "InOutQuint", InOutQuint},
    {Ease::InExpo, "InExpo", InExpo}, {Ease::OutExpo, "OutExpo", OutExpo}, {Ease::InOutExpo, "InOutExpo", InOutExpo},
    {Ease::InCirc, "InCirc", InCirc}, {Ease::OutCirc, "OutCirc", OutCirc}, {Ease::InOutCirc, "InOutCirc", InOutCirc},
    {Ease::InElastic, "InElastic", InElastic}, {Ease::OutElastic, "OutElastic", OutElastic},
    {Ease::InOutElastic, "InOutElastic", InOutElastic},
    {Ease::InBack, "InBack", InBack}, {Ease::OutBack, "OutBack", OutBack}, {Ease::InOutBack, "InOutBack", InOutBack},
    {Ease::InBounce, "InBounce", InBounce}, {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce", InOutBounce},
};

}  // namespace

namespace Eases {

EaseFunction ToFunction(Ease ease) {
    for (const Entry& e : TABLE)
        if (e.ease == ease) return e.fn;
    return OutQuad;
}

float Evaluate(Ease ease, float time, float duration, float overshootOrAmplitude, float period) {
    return ToFunction(ease)(time, duration, overshootOrAmplitude, period);
}

const char* Name(Ease ease) {
    for (const Entry& e : TABLE)
        if (e.ease == ease) return e.name;
    return "Unset";
}

// The match is case-sensitive. Null is caught first because strcmp can't take it, and the result
// doesn't tell an unknown name from "Unset" itself.
Ease FromName(const char* name) {
    if (!name) return Ease::Unset;
    for (const Entry& e : TABLE)
        if (std::strcmp(e.name, name) == 0) return e.ease;
    return Ease::Unset;
}

}  // namespace Eases
}  // namespace engine
