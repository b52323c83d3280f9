#pragma once
#include "engine/core/Math.h"

class MathUtils {
public:
    // Degrees in [0, 360): 0 is up (0, 1), growing counter-clockwise ((-1, 0) is 90).
    static float Vector2ToAngle(const engine::Vector2& v);
    // The unit vector of an angle: (-sin a, cos a), the inverse of Vector2ToAngle.
    static engine::Vector2 FloatToVector2(float angle);
};
