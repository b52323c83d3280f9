/*
 * Keeps one load step going across routine hosts. Run stores the step and starts it; a check
 * hooked into the input phase of each frame starts it again when its routine has stopped while the
 * step is still set. Finish clears the step, which is what tells the check that the load is over.
 */
#include "game/Config/HostedSteps.h"

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/foundation/CoroutineManager.h"

namespace Quobix::Config {
namespace {
std::vector<HostedSteps*>& All() {
    static auto* all = new std::vector<HostedSteps*>();
    return *all;
}
}  // namespace

HostedSteps::HostedSteps(std::string name) : _name(std::move(name)) {
    static bool hooked = [] {
        engine::FrameLoop::AddHook(engine::FramePhase::Input, [] { CheckAll(); });
        return true;
    }();
    (void)hooked;
    // The raw pointer is never taken out of the list, so the object has to live as long as frames
    // run.
    All().push_back(this);
}

void HostedSteps::CheckAll() {
    for (HostedSteps* s : All()) s->Check();
}

void HostedSteps::Check() {
    if (!_step || _handle.IsRunning()) return;
    ++_resumes;
    engine::Log::Warning("[" + _name + "] the routine host went with its scene; resuming the current source");
    Start();
}

void HostedSteps::Run(std::function<engine::Routine()> step) {
    _step = std::move(step);
    Start();
}

void HostedSteps::Start() {
    // A step may call Run or Finish before the host returns its handle. If this start took serial
    // 1 and a nested Run took 2, the older handle is dropped instead of replacing the newer one.
    uint64_t serial = ++_serial;
    // The copy keeps the callable alive during the call, because a step that calls Run or Finish
    // replaces _step.
    auto step = _step;
    auto* host = Quobix::Coroutines::CoroutineManager::Instance();
    engine::RoutineHandle handle = host ? host->StartExternalCoroutine(step()) : engine::RoutineHandle();
    // A step that ran to its end at once has already moved on (or finished).
    if (serial == _serial) _handle = handle;
}

void HostedSteps::Finish() {
    _step = nullptr;
    _handle = {};
    ++_serial;
}

void HostedSteps::Reset() {
    if (_handle.IsRunning()) engine::Routines::Stop(_handle);
    Finish();
    _resumes = 0;
}

}  // namespace Quobix::Config
