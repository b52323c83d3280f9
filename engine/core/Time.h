#pragma once
#include <cstdint>

namespace engine {

// Frame timing as the frame loop sets it.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static void set_fixedDeltaTime(float v);
    static float fixedTime();
    static float maximumDeltaTime();
    static float timeScale();
    static void set_timeScale(float v);
    static int frameCount();
    // True while FixedUpdate and fixed-segment routines run; deltaTime is then the fixed step.
    static bool inFixedTimeStep();

    // Frame-loop side.
    static void BeginFrame(double unscaledDt, double realtime);
    static int FixedStepsDue();  // consumes the accumulated time
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
};

}  // namespace engine
