/*
 * Runs one engine frame by calling the clock, the world, the routines and the registered hooks in
 * a fixed order. Hooks and the realtime counter sit in one shared struct. Reset zeroes the counter
 * but keeps the hooks, so modules stay registered across it.
 */
#include "engine/core/FrameLoop.h"

#include <map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {
struct Hooks {
    std::map<int, std::pair<FramePhase, std::function<void()>>> hooks;
    int next = 1;
    double realtime = 0;
};
Hooks& H() {
    static Hooks* h = new Hooks();
    return *h;
}
void RunPhase(FramePhase p) {
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> fns;
    // The map is ordered by id, so hooks of one phase run in the order they were added. One
    // removed by an earlier hook of the same pass still runs, from its copy.
    for (auto& [id, e] : H().hooks)
        if (e.first == p) fns.push_back(e.second);
    for (auto& f : fns) f();
}
}  // namespace

int FrameLoop::AddHook(FramePhase phase, std::function<void()> fn) {
    int id = H().next++;
    H().hooks[id] = {phase, std::move(fn)};
    return id;
}
void FrameLoop::RemoveHook(int id) { H().hooks.erase(id); }
double FrameLoop::realtime() { return H().realtime; }
void FrameLoop::set_realtime(double t) { H().realtime = t; }

void FrameLoop::RunFrame(double unscaledDt) {
    H().realtime += unscaledDt;
    // Input hooks see the new realtime, but Time still holds the previous frame's values.
    RunPhase(FramePhase::Input);
    Time::BeginFrame(unscaledDt, H().realtime);
    int steps = Time::FixedStepsDue();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        World::RunFixedUpdate();
        Routines::RunSegment(RoutineSegment::Fixed);
        Time::EndFixedStep();
    }
    World::RunUpdate();
    Routines::RunSegment(RoutineSegment::Frame);
    RunPhase(FramePhase::Tweens);
    World::RunLateUpdate();
    Routines::RunSegment(RoutineSegment::AfterFrame);
    RunPhase(FramePhase::Visibility);
    RunPhase(FramePhase::Render);
    World::ProcessDestroys();
    SceneManager::ProcessPendingLoads();
    // A second pass, so that destroys queued during the scene loads don't wait a frame.
    World::ProcessDestroys();
    RunPhase(FramePhase::EndOfFrame);
}

void FrameLoop::Reset() {
    Routines::StopEverything();
    SceneManager::Reset();
    Time::Reset();
    Application::Reset();
    H().realtime = 0;
}

}  // namespace engine
