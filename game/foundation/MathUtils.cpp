/*
 * Converts between direction vectors and angles in degrees.
 */
#include "game/foundation/MathUtils.h"

#include <cmath>

float MathUtils::Vector2ToAngle(const engine::Vector2& v) {
    // Adding 360 keeps fmod's input positive: (1, 0) gives 0 - 90 + 360 = 270.
    return std::fmod(std::atan2(v.y, v.x) * 57.29578f - 90.f + 360.f, 360.f);
}

engine::Vector2 MathUtils::FloatToVector2(float angle) {
    float r = angle * engine::Mathf::Deg2Rad;
    return {-std::sin(r), std::cos(r)};
}
