#pragma once
// Routines: C++20 coroutines run by the engine's scheduler, each tied to an owner
// object. A routine ends, with no callback, when its owner is destroyed or deactivated.
//
//   Routine Blink(Light* l) { for (;;) { l->Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartCoroutine(Blink(light));
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
struct RoutineTask;

enum class RoutineSegment { Frame, AfterFrame, Fixed };

// What a suspended routine waits for.
struct RoutineWait {
    enum Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedUpdate, Until } kind = None;
    double until = 0;      // Seconds: game time; Realtime: unscaled time
    int frame = 0;         // NextFrame: resume on a frame after this one
    std::function<bool()> ready;  // Until: resume once true (checked each frame)
};

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = _h;
        _h = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(_h); }

    // co_await of a routine runs it to its end inside the caller.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller);
    void await_resume() const {}

private:
    Handle _h;
};

// A started routine. Tests false once the routine has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint64_t id() const { return _id; }

    // co_await of a handle waits until that routine ends.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const {}

private:
    friend class Routines;
    friend RoutineHandle MakeRoutineHandle(uint64_t);
    explicit RoutineHandle(uint64_t id) : _id(id) {}
    uint64_t _id = 0;
};

// Waits. Each is an awaitable that a routine co_awaits.
struct WaitBase {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float seconds);
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float seconds);
};
struct NextFrame : WaitBase {
    NextFrame();
};
struct WaitForEndOfFrame : WaitBase {
    WaitForEndOfFrame();
};
struct WaitForFixedUpdate : WaitBase {
    WaitForFixedUpdate();
};
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> pred);
    bool await_ready() const { return wait.ready(); }
};
struct WaitWhile : WaitBase {
    explicit WaitWhile(std::function<bool()> pred);
    bool await_ready() const { return wait.ready(); }
};

// The scheduler.
class Routines {
public:
    // Runs the routine at once up to its first wait. Owner: the object whose life bounds it.
    static RoutineHandle Start(Component* owner, Routine routine);
    static RoutineHandle Start(GameObject* owner, Routine routine);
    static void Stop(RoutineHandle h);
    static void StopAll(const Object* owner);  // a component or a game object
    static int runningCount();

    // Frame-loop side.
    static void RunSegment(RoutineSegment seg);
    static void StopEverything();
};

}  // namespace engine
