/*
 * Gives the engine one maths vocabulary: glm types under engine names, an RGBA colour and
 * degree-based helper functions grouped by the type they act on. Functions return a new value and
 * leave their inputs alone, except where an output reference, as in RGBToHSV and SmoothDamp, hands
 * results back. The constants are inline, so including this header in many sources still gives one
 * object for each.
 */
#pragma once
// Vector maths on glm. World space is left-handed: y up, +z forward, +x right.
// Euler angles are degrees, applied z, then x, then y.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// Four float channels, opaque black by default. Nothing here clamps them, so sums and unclamped
// blends can leave 0..1, and the caller has to limit them where that matters.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Compares the floats exactly, so a colour that went through arithmetic may differ from a
    // constant it looks equal to.
    friend bool operator==(const Color&, const Color&) = default;
    // Alpha is scaled along with the colour: white() * 0.5f is half-transparent grey, (0.5, 0.5,
    // 0.5, 0.5).
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Vector4 ToVector4() const { return {r, g, b, a}; }
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t);
    // HSV in 0..1, as the colour pickers of the editor tools use.
    static Color HSVToRGB(float h, float s, float v);
    // Alpha is not part of HSV: it is ignored here, and HSVToRGB returns alpha 1, so a round trip
    // must carry it separately.
    static void RGBToHSV(const Color& c, float& h, float& s, float& v);
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
float Magnitude(const Vector3& v);
// Saves the square root when only comparing lengths; the limit must then be squared too, 25 for a
// length of 5.
float SqrMagnitude(const Vector3& v);
Vector3 Normalized(const Vector3& v);  // zero for tiny vectors
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 Reflect(const Vector3& dir, const Vector3& normal);
float Angle(const Vector3& from, const Vector3& to);  // degrees, 0..180
// The axis gives only the sign, so its length does not matter: forward to right about up is +90,
// right to forward is -90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
}  // namespace Vec3

namespace Vec2 {
float Magnitude(const Vector2& v);
Vector2 Normalized(const Vector2& v);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
}  // namespace Vec2

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// The gap between 1 and the next larger float, about 1.19e-7, not the smallest positive float.
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

float Clamp(float v, float lo, float hi);
// Mixing int and float arguments in one call is ambiguous between the two overloads and does not
// compile.
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
// Nearest integer, halves to even (banker's rounding).
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
float Sign(float v);  // 1 for v >= 0, as the engine defines it
bool Approximately(float a, float b);
}  // namespace Mathf

namespace Quat {
// The constructor takes w first, so this is w = 1 with a zero vector part.
inline const Quaternion identity{1, 0, 0, 0};
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
Vector3 EulerAngles(const Quaternion& q);  // each in [0, 360)
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
float Angle(const Quaternion& a, const Quaternion& b);
}  // namespace Quat

}  // namespace engine
