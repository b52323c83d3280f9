/*
 * Runs routines on a scene-bound host object, at once or after a real-time delay. Callers fetch
 * the host through Instance(), which creates it on demand, and the start and stop calls that do
 * work first check that it is still alive. Delays are themselves small routines on the same host,
 * so they end with it. Calls that name a routine only log an error or do nothing.
 */
#include "game/foundation/CoroutineManager.h"

#include "engine/core/Log.h"

namespace Quobix::Coroutines {
namespace {
// The host is held as a Ref and tested after the wait, because it may have been destroyed
// meanwhile. StartExternalCoroutine then checks Alive() again, which covers a host whose
// destruction is still pending.
engine::Routine Delayed(engine::Ref<CoroutineManager> host, engine::Routine routine, float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (host) host->StartExternalCoroutine(std::move(routine));
}
engine::Routine StopLater(engine::RoutineHandle handle, float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    engine::Routines::Stop(handle);
}
// The name is taken by value because this routine outlives the caller's string.
engine::Routine NamedLater(engine::Ref<CoroutineManager> host, std::string name, float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (host) host->StartExternalCoroutine(name);
}
}  // namespace

CoroutineManager* CoroutineManager::Instance() {
    // A host whose scene is going is replaced at once.
    if (CoroutineManager* host = instance.get(); host && host->gameObject()->destroyPending()) instance.Clear(host);
    return instance.GetOrCreate("[CoroutineManager]", engine::Singleton<CoroutineManager>::Life::Scene);
}

// False as soon as destruction is pending, not just once the object is gone, so nothing new starts
// on a host about to disappear.
bool CoroutineManager::Alive() const { return gameObject() && !gameObject()->destroyPending(); }

engine::RoutineHandle CoroutineManager::StartExternalCoroutine(engine::Routine routine) {
    // On a dying host the routine is dropped unstarted and the caller gets an empty handle.
    if (!Alive()) return {};
    return StartCoroutine(std::move(routine));
}

engine::RoutineHandle CoroutineManager::StartExternalCoroutine(const std::string& methodName) {
    if (!Alive()) return {};
    engine::Log::Error("Coroutine '" + methodName + "' couldn't be started!");
    return {};
}

engine::RoutineHandle CoroutineManager::StartExternalCoroutine(const std::string& methodName, const std::string&) {
    return StartExternalCoroutine(methodName);
}

void CoroutineManager::StartExternalCoroutineDelayed(engine::Routine routine, float delay) {
    if (!Alive()) return;
    // The handle of the waiting routine is not returned, so a caller cannot cancel a delayed
    // start.
    StartCoroutine(Delayed(this, std::move(routine), delay));
}

void CoroutineManager::StartExternalCoroutineDelayed(const std::string& methodName, float delay) {
    if (!Alive()) return;
    // The error about the name is therefore logged after the delay, not at the call.
    StartCoroutine(NamedLater(this, methodName, delay));
}

void CoroutineManager::StartExternalCoroutineDelayed(const std::string& methodName, const std::string&, float delay) {
    StartExternalCoroutineDelayed(methodName, delay);
}

void CoroutineManager::StopExternalCoroutine(engine::RoutineHandle handle) {
    if (!Alive()) return;
    StopCoroutine(handle);
}

void CoroutineManager::StopExternalCoroutine(const std::string&) {
    // No named routines run on the host, so there is nothing of that name to stop.
}

void CoroutineManager::StopExternalCoroutineDelayed(engine::RoutineHandle handle, float delay) {
    if (!Alive()) return;
    StartCoroutine(StopLater(handle, delay));
}

void CoroutineManager::OnDestroy() {
    instance.Clear(this);
}

}  // namespace Quobix::Coroutines
