#pragma once
// Runs a load, one source at a time, on the shared routine host. The host dies with the
// scene that made it (a match started from home); a step cut off that way is started
// again, from the same source, on the next host at the start of the next frame.
#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace Quobix::Config {

class HostedSteps {
public:
    explicit HostedSteps(std::string name);
    HostedSteps(const HostedSteps&) = delete;
    HostedSteps& operator=(const HostedSteps&) = delete;

    // Makes `step` the current source and starts it; a step ends by calling Run with the
    // next source or Finish.
    void Run(std::function<engine::Routine()> step);
    void Finish();
    bool Running() const { return static_cast<bool>(_step); }
    // How often a step was started again on a new host (tests, report).
    int resumes() const { return _resumes; }
    // Forgets the load without finishing it (tests).
    void Reset();

private:
    static void CheckAll();
    void Check();
    void Start();

    std::string _name;
    std::function<engine::Routine()> _step;
    engine::RoutineHandle _handle;
    uint64_t _serial = 0;
    int _resumes = 0;
};

}  // namespace Quobix::Config
