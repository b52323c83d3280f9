/*
 * Implements the colour, vector, scalar and quaternion helpers as stateless functions, many of
 * them thin layers over glm. The clamped interpolations go through Clamp01, and angle work goes
 * through Repeat, which wraps a value into one period. The quaternion functions build on both,
 * taking degrees and converting next to the glm or trigonometric call. Several functions answer
 * degenerate input, such as a zero axis, with a fallback value. State that spans calls, such as
 * the velocity of SmoothDamp, stays with the caller.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
    // Repeat can round a tiny negative hue up to exactly 1, which scales to 6; the % 6 below folds
    // that back to sector 0, the same red as hue 0. A hue of 0.5 gives sector 3 with f = 0, so
    // full s and v return (0, 1, 1), cyan.
    h = Mathf::Repeat(h, 1.f) * 6.f;
    int i = static_cast<int>(std::floor(h)) % 6;
    float f = h - std::floor(h);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    if (d <= 0) { h = 0; return; }
    // Six is added when blue exceeds green so that the hue stays non-negative: (1, 0, 0.5) gives
    // -0.5 + 6 = 5.5, then 5.5 / 6, about 0.917.
    if (mx == c.r) h = (c.g - c.b) / d + (c.g < c.b ? 6.f : 0.f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.f;
    else h = (c.r - c.g) / d + 4.f;
    h /= 6.f;
}

namespace Vec3 {
float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float m = glm::length(d);
    // The zero test matters for a negative maxDelta, which moves away from the target: at the
    // target itself there is no direction, and the division would give NaN.
    if (m <= maxDelta || m == 0.f) return target;
    return current + d / m * maxDelta;
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float m = glm::length(v);
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    // Dividing by the squared length lets n have any length: v = (3, 4, 0) and n = (0, 2, 0) give
    // 8 / 4 = 2 and the result (3, 0, 0).
    float s = glm::dot(n, n);
    if (s < Mathf::Epsilon) return v;
    return v - n * (glm::dot(v, n) / s);
}
// n must have unit length, since it is not normalised here.
Vector3 Reflect(const Vector3& d, const Vector3& n) { return d - 2.f * glm::dot(d, n) * n; }
float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = std::clamp(glm::dot(from, to) / denom, -1.f, 1.f);
    return std::acos(c) * Mathf::Rad2Deg;
}
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}
}  // namespace Vec3

namespace Vec2 {
float Magnitude(const Vector2& v) { return glm::length(v); }
Vector2 Normalized(const Vector2& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector2(0);
}
Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float m = glm::length(v);
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}
}  // namespace Vec2

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
float Repeat(float t, float length) {
    if (length == 0.f) return 0.f;
    // floor makes negative input wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. Rounding can
    // still yield length itself, so the result can touch the upper end.
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // Leaves the shorter way round, in (-180, 180]: from 10 to 350 is 340, then -20.
    if (d > 180.f) d -= 360.f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    return a + d * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    // Within reach the target itself is returned, but a partial step is not wrapped: from 350 to
    // 10 with maxDelta 15 the result is 365.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
// Moves a critically damped spring one step towards target, with e standing in for exp(-x). Going
// from 0 to 10 at rest, smoothTime 0.5 and deltaTime 0.1 give omega 4, x 0.4, e about 0.670, a
// result of about 0.62 and a velocity of about 10.7. The caller must keep velocity between calls,
// one for each smoothed value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the real target, so the value is pinned there instead of
    // swinging back.
    if ((original - current > 0.f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}
float Round(float v) { return std::nearbyint(v); }  // default FP rounding mode is to-nearest-even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
bool Approximately(float a, float b) {
    // The tolerance is relative for large values, about 0.001 at 1000, and bottoms out near 9.5e-7
    // so that values around zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}
}  // namespace Mathf

namespace Quat {
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec3::Normalized(axis);
    if (n == Vector3(0)) return identity;
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}
Quaternion Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(y, Vec3::up) * AngleAxis(x, Vec3::right) * AngleAxis(z, Vec3::forward);
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 EulerAngles(const Quaternion& q0) {
    Quaternion q = glm::normalize(q0);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; element (row r, col c) = m[c][r]
    float sx = -m[2][1];  // row 1, col 2
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);  // row0 col2, row2 col2
        z = std::atan2(m[0][1], m[1][1]);  // row1 col0, row1 col1
    } else {
        // Near x = 90 or -90 degrees, y and z turn about the same line, so only their combination
        // can be recovered. z is set to 0 and y takes it all: Euler(90, 30, 10) reads back as (90,
        // 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float r) {
        float d = r * Mathf::Rad2Deg;
        d = Mathf::Repeat(d, 360.f);
        return d >= 360.f ? 0.f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec3::Normalized(forward);
    if (f == Vector3(0)) return identity;
    // In this order the cross product gives the right vector: (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
    // up need not be perpendicular to f, since u is rebuilt from f and r below.
    Vector3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-10f) {
        // forward parallel to up: any right vector perpendicular to it will do
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::up, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x axis, y axis, z axis
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b on a negative dot blends along the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(a, b)), 1.f);
    // The dot is the cosine of half the angle, hence the doubling. Differences below about 0.16
    // degrees report 0, which makes RotateTowards snap to its target.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    return glm::rotation(Vec3::Normalized(from), Vec3::Normalized(to));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
}  // namespace Quat

}  // namespace engine
