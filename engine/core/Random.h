#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The engine's random generator (xorshift128), seedable for reproducible runs.
// Integer ranges exclude the top; float ranges include both ends; value is in [0, 1].
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static uint32_t NextUInt();

    struct State {
        uint32_t x, y, z, w;
    };
    static State state();
    static void set_state(State s);
};

}  // namespace engine
