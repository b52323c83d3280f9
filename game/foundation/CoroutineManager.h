#pragma once
// Host object for the routines of code that has no scene object of its own
// (live operations, developer console). It belongs to the scene that was active when
// it was created: a scene change ends it and every routine it runs.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/routine/Routine.h"

namespace Quobix::Coroutines {

class CoroutineManager : public engine::MonoBehaviour {
public:
    static CoroutineManager* Instance();

    engine::RoutineHandle StartExternalCoroutine(engine::Routine routine);
    // The host declares no named routines; these forms report that and start nothing.
    engine::RoutineHandle StartExternalCoroutine(const std::string& methodName);
    engine::RoutineHandle StartExternalCoroutine(const std::string& methodName, const std::string& value);
    // Starts the routine after `delay` seconds of real time (unaffected by the time scale).
    void StartExternalCoroutineDelayed(engine::Routine routine, float delay);
    void StartExternalCoroutineDelayed(const std::string& methodName, float delay);
    void StartExternalCoroutineDelayed(const std::string& methodName, const std::string& value, float delay);
    void StopExternalCoroutine(engine::RoutineHandle handle);
    void StopExternalCoroutine(const std::string& methodName);
    // Stops the routine after `delay` seconds of real time.
    void StopExternalCoroutineDelayed(engine::RoutineHandle handle, float delay);

    void OnDestroy() override;

private:
    bool Alive() const;
    static inline engine::Singleton<CoroutineManager> instance;
};

}  // namespace Quobix::Coroutines
