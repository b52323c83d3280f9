/*
 * Holds one process-wide set of clocks in double precision and hands most of them out as floats.
 * BeginFrame advances them once per frame and feeds an accumulator, which FixedStepsDue then turns
 * into a number of steps. Each step is meant to sit between BeginFixedStep and EndFixedStep, which
 * swap the frame delta for the fixed one and back.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct T {
    double dt = 0, udt = 0, time = 0, utime = 0, real = 0, fixedTime = 0, accumulator = 0;
    float fixedDt = 0.02f, maxDt = 1.f / 3.f, scale = 1.f;
    int frames = 0;
    bool inFixed = false;
    double savedDt = 0;
};
T& t() {
    static T s;
    return s;
}
}  // namespace

float Time::deltaTime() { return static_cast<float>(t().dt); }
float Time::unscaledDeltaTime() { return static_cast<float>(t().udt); }
float Time::time() { return static_cast<float>(t().time); }
float Time::unscaledTime() { return static_cast<float>(t().utime); }
float Time::realtimeSinceStartup() { return static_cast<float>(t().real); }
float Time::fixedDeltaTime() { return t().fixedDt; }
// The floor keeps the step above zero; FixedStepsDue subtracts it repeatedly and would not end
// with a step of 0.
void Time::set_fixedDeltaTime(float v) { t().fixedDt = std::max(0.0001f, v); }
float Time::fixedTime() { return static_cast<float>(t().fixedTime); }
float Time::maximumDeltaTime() { return t().maxDt; }
float Time::timeScale() { return t().scale; }
void Time::set_timeScale(float v) { t().scale = std::max(0.f, v); }
int Time::frameCount() { return t().frames; }
bool Time::inFixedTimeStep() { return t().inFixed; }

void Time::BeginFrame(double unscaledDt, double realtime) {
    T& s = t();
    s.frames++;
    s.udt = unscaledDt;
    s.utime += unscaledDt;
    s.real = realtime;
    // Game time advances at most maximumDeltaTime per frame.
    s.dt = std::min(unscaledDt * s.scale, static_cast<double>(s.maxDt));
    s.time += s.dt;
    s.accumulator += s.dt;
}

// With a 0.02 step, an accumulated 0.05 gives 2 steps and leaves about 0.01 for the next frame.
int Time::FixedStepsDue() {
    T& s = t();
    int n = 0;
    // A small tolerance keeps 1/30 s frames from drifting into an extra step.
    while (s.accumulator + 1e-7 >= s.fixedDt) {
        s.accumulator -= s.fixedDt;
        ++n;
    }
    return n;
}
void Time::BeginFixedStep() {
    T& s = t();
    s.inFixed = true;
    // There is one saved value, so fixed steps must not nest.
    s.savedDt = s.dt;
    s.dt = s.fixedDt;
    s.fixedTime += s.fixedDt;
}
void Time::EndFixedStep() {
    T& s = t();
    s.inFixed = false;
    s.dt = s.savedDt;
}
void Time::Reset() { t() = T(); }

}  // namespace engine
