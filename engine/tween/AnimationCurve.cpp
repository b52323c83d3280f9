/*
 * Stores keys sorted by time and evaluates the curve between them. The constructor and factories
 * pass through set_keys, which sorts, and AddKey inserts in place, so Evaluate can use a binary
 * search. A time outside the keys is first wrapped into their range, then the two surrounding keys
 * are blended.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { set_keys(std::move(keys)); }

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep their given order. Such a pair makes a jump, and
    // Evaluate at exactly that time gives the later key's value.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Both inner tangents equal the slope, which reduces the cubic to a line: (0, 0) to (2, 4)
    // uses slope 2. Equal times would divide by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({Keyframe(t0, v0, 0.f, slope), Keyframe(t1, v1, slope, 0.f)});
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0, 0.f, 0.f), Keyframe(t1, v1, 0.f, 0.f)});
}
AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve({Keyframe(t0, v, 0.f, 0.f), Keyframe(t1, v, 0.f, 0.f)});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}
void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) _keys.erase(_keys.begin() + index);
}
void AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return;
    // Erased first, so a key that keeps its time isn't refused by AddKey as a duplicate. The key's
    // index may change.
    _keys.erase(_keys.begin() + index);
    AddKey(key);
}

namespace {
float Wrap(float t, float start, float end, CurveWrapMode mode) {
    float len = end - start;
    if (len <= 0.f) return start;
    switch (mode) {
        case CurveWrapMode::Clamp: return std::clamp(t, start, end);
        case CurveWrapMode::Loop: {
            float r = std::fmod(t - start, len);
            // fmod keeps the sign of its first argument, so times before the start need a shift:
            // over 0..2, -0.5 becomes 1.5.
            if (r < 0) r += len;
            return start + r;
        }
        case CurveWrapMode::PingPong: {
            float r = std::fmod(t - start, 2.f * len);
            if (r < 0) r += 2.f * len;
            // The second half of the double period runs backwards: over 0..2, time 3 reads as 1.
            return start + (r <= len ? r : 2.f * len - r);
        }
    }
    return t;
}
}  // namespace

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.f;
    if (_keys.size() == 1) return _keys[0].value;
    const float start = _keys.front().time, end = _keys.back().time;
    if (t < start) t = Wrap(t, start, end, preWrapMode);
    else if (t > end) t = Wrap(t, start, end, postWrapMode);
    if (t <= start) return _keys.front().value;
    if (t >= end) return _keys.back().value;
    // t now lies strictly between the first and last times, so the key found has a predecessor.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;  // stepped key
    float u = (t - k0.time) / dt;
    float u2 = u * u, u3 = u2 * u;
    // Tangents are per unit of time, while u runs 0..1 across the segment, so they are scaled by
    // its length.
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    return (2 * u3 - 3 * u2 + 1) * k0.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * k1.value +
           (u3 - u2) * m1;
}

}  // namespace engine
