/*
 * Runs coroutines in slices on behalf of owner objects. StartTask moves a coroutine frame into a
 * RoutineTask and runs it to its first wait; an awaitable reached on the way stores its condition
 * in that task, and RunSegment later resumes the tasks whose condition Due finds met. The two
 * sides meet in SchedState::current, which Resume sets around the resumed code, so a wait reached
 * outside Resume has no task to store into. Stopped and finished tasks are flagged first and
 * destroyed by Reap once no routine is being resumed.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Owns the frame of `top`, which Reap destroys. Routines awaited inside it are held by Routine
// objects in their callers' frames, so destroying the top frame takes the nested ones with it.
struct RoutineTask {
    uint64_t id = 0;
    Routine::Handle top;
    std::coroutine_handle<> leaf;  // the innermost routine that is waiting
    Ref<Object> owner;             // component or game object
    Ref<GameObject> ownerObject;
    // The owner object's count when the routine started; a different count later means it was
    // switched off in between.
    uint32_t deactivations = 0;
    RoutineWait wait;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
};

namespace {
struct SchedState {
    std::vector<std::unique_ptr<RoutineTask>> tasks;
    uint64_t nextId = 1;
    RoutineTask* current = nullptr;  // the task being resumed
};
// Allocated once and not freed, so a handle can still be queried while static objects are
// destroyed at exit.
SchedState& S() {
    static SchedState* s = new SchedState();
    return *s;
}

bool OwnerAlive(const RoutineTask& t) {
    GameObject* g = t.ownerObject.get();
    if (!t.owner || !g) return false;
    // The count catches an object switched off and on again between two passes: started at 3 and
    // now at 4, the routine is over although the object is active.
    if (g->destroyPending() || !g->activeInHierarchy() || g->deactivationCount() != t.deactivations) return false;
    if (auto* c = dynamic_cast<Component*>(t.owner.get()); c && c->selfDestroyPending()) return false;
    return true;
}

void Resume(RoutineTask* t) {
    SchedState& s = S();
    // A routine may start another one, which nests Resume; with A starting B, current goes A, B
    // and back to A.
    RoutineTask* prev = s.current;
    s.current = t;
    t->running = true;
    // Cleared before the resume, because the awaitable reached during it writes the next wait.
    t->wait = {};
    std::coroutine_handle<> h = t->leaf ? t->leaf : std::coroutine_handle<>(t->top);
    h.resume();
    t->running = false;
    s.current = prev;
    if (t->top.done()) t->finished = true;
    // A nested routine's error is copied to the top promise, so this also ends a task whose top
    // routine is not done.
    if (t->top.promise().error) {
        try {
            std::rethrow_exception(t->top.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine failed: ") + e.what());
        } catch (...) {
            Log::Error("Routine failed");
        }
        t->finished = true;
    }
}

void Reap() {
    SchedState& s = S();
    // A routine being resumed can call Start or Stop, which end up here. Erasing waits until it
    // has suspended, since its own frame may be among those to destroy.
    if (s.current) return;
    std::erase_if(s.tasks, [](const std::unique_ptr<RoutineTask>& t) {
        if (t->running || !(t->finished || t->cancelled)) return false;
        if (t->top) t->top.destroy();
        return true;
    });
}

bool Due(const RoutineTask& t, RoutineSegment seg) {
    const RoutineWait& w = t.wait;
    switch (w.kind) {
        case RoutineWait::None: return seg == RoutineSegment::Frame;
        case RoutineWait::Seconds: return seg == RoutineSegment::Frame && Time::time() >= w.until;
        case RoutineWait::Realtime: return seg == RoutineSegment::Frame && Time::unscaledTime() >= w.until;
        // Strictly greater: a wait made in frame 7 is first due in frame 8, however many Frame
        // passes run in 7.
        case RoutineWait::NextFrame: return seg == RoutineSegment::Frame && Time::frameCount() > w.frame;
        case RoutineWait::EndOfFrame: return seg == RoutineSegment::AfterFrame;
        case RoutineWait::FixedUpdate: return seg == RoutineSegment::Fixed;
        case RoutineWait::Until: return seg == RoutineSegment::Frame && w.ready();
    }
    return false;
}
}  // namespace

// Promise -------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine passes control straight back to its caller within the same Resume. `leaf`
    // moves back with it, so that it no longer names the ended child.
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    // The top routine returns control to Resume instead; its frame stays suspended at the end, so
    // done() and the error can still be read.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
    if (task && task->top && task->top.address() != Handle::from_promise(*this).address())
        task->top.promise().error = error;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = {};
    }
    return *this;
}
Routine::~Routine() {
    if (_h) _h.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> caller) {
    promise_type& p = _h.promise();
    p.continuation = caller;
    // The child joins the task that is running now, which lets its error reach the top promise.
    p.task = S().current;
    if (p.task) p.task->leaf = _h;
    return _h;  // start the child at once
}

// Waits -------------------------------------------------------------------

void WaitBase::await_suspend(std::coroutine_handle<> h) {
    RoutineTask* t = S().current;
    if (!t) {
        Log::Error("A routine waited outside the scheduler; start it with StartCoroutine");
        return;
    }
    // The task takes the condition over, so the awaitable need not outlive this call.
    t->wait = std::move(wait);
    t->leaf = h;
}
WaitForSeconds::WaitForSeconds(float s) {
    wait.kind = RoutineWait::Seconds;
    // Counted from construction, not from the co_await: made at time 10 with 0.5, it is due on the
    // first Frame pass at 10.5 or later.
    wait.until = static_cast<double>(Time::time()) + s;
}
WaitForSecondsRealtime::WaitForSecondsRealtime(float s) {
    wait.kind = RoutineWait::Realtime;
    wait.until = static_cast<double>(Time::unscaledTime()) + s;
}
NextFrame::NextFrame() {
    wait.kind = RoutineWait::NextFrame;
    wait.frame = Time::frameCount();
}
WaitForEndOfFrame::WaitForEndOfFrame() { wait.kind = RoutineWait::EndOfFrame; }
WaitForFixedUpdate::WaitForFixedUpdate() { wait.kind = RoutineWait::FixedUpdate; }
WaitUntil::WaitUntil(std::function<bool()> pred) {
    wait.kind = RoutineWait::Until;
    wait.ready = std::move(pred);
}
WaitWhile::WaitWhile(std::function<bool()> pred) {
    wait.kind = RoutineWait::Until;
    // Stored negated, so Due handles both predicate waits as Until.
    wait.ready = [p = std::move(pred)] { return !p(); };
}

// An id that is no longer in the list belongs to a reaped task, so it reads as ended. A dead owner
// counts as ended too, even before RunSegment has flagged the task.
bool RoutineHandle::IsRunning() const {
    if (!_id) return false;
    for (auto& t : S().tasks)
        if (t->id == _id) return !t->finished && !t->cancelled && OwnerAlive(*t);
    return false;
}
void RoutineHandle::await_suspend(std::coroutine_handle<> h) const {
    WaitUntil w([copy = *this] { return !copy.IsRunning(); });
    w.await_suspend(h);
}

// Scheduler -------------------------------------------------------------------

RoutineHandle MakeRoutineHandle(uint64_t id) { return RoutineHandle(id); }

static RoutineHandle StartTask(Object* owner, GameObject* ownerObject, Routine routine) {
    if (!routine.valid()) return {};
    // A refused routine has not run any of its body, as it starts suspended; the `routine`
    // parameter destroys its frame on return.
    if (!ownerObject || !ownerObject->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object is inactive");
        return {};
    }
    SchedState& s = S();
    auto task = std::make_unique<RoutineTask>();
    RoutineTask* t = task.get();
    t->id = s.nextId++;
    t->top = routine.release();
    t->top.promise().task = t;
    t->owner = Ref<Object>(owner);
    t->ownerObject = Ref<GameObject>(ownerObject);
    t->deactivations = ownerObject->deactivationCount();
    s.tasks.push_back(std::move(task));
    // Copied before Resume and Reap: a routine without waits finishes at once, and Reap then frees
    // `t`.
    uint64_t id = t->id;
    Resume(t);
    Reap();
    return MakeRoutineHandle(id);
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    return StartTask(owner, owner ? owner->gameObject() : nullptr, std::move(routine));
}
RoutineHandle Routines::Start(GameObject* owner, Routine routine) { return StartTask(owner, owner, std::move(routine)); }

// A routine that stops itself is flagged here and runs on to its next wait before its frame is
// destroyed.
void Routines::Stop(RoutineHandle h) {
    for (auto& t : S().tasks)
        if (t->id == h.id()) t->cancelled = true;
    Reap();
}
void Routines::StopAll(const Object* owner) {
    if (!owner) return;
    ObjectId id = owner->id();
    // Matching both ids means that a game object also stops the routines started by its
    // components.
    for (auto& t : S().tasks)
        if (t->owner.id() == id || t->ownerObject.id() == id) t->cancelled = true;
    Reap();
}
int Routines::runningCount() {
    int n = 0;
    for (auto& t : S().tasks) n += (!t->finished && !t->cancelled && OwnerAlive(*t)) ? 1 : 0;
    return n;
}

void Routines::RunSegment(RoutineSegment seg) {
    SchedState& s = S();
    // Routines started during this pass run their first part at once and are not resumed again here.
    size_t n = s.tasks.size();
    // Holds task pointers rather than positions, because a routine started during the pass can
    // make `tasks` reallocate.
    std::vector<RoutineTask*> batch;
    batch.reserve(n);
    for (size_t i = 0; i < n; ++i) batch.push_back(s.tasks[i].get());
    for (RoutineTask* t : batch) {
        // A routine resumed earlier in this pass may have stopped this one.
        if (t->finished || t->cancelled) continue;
        if (!OwnerAlive(*t)) {
            t->cancelled = true;
            continue;
        }
        if (Due(*t, seg)) Resume(t);
    }
    Reap();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineHandle handle) { Routines::Stop(handle); }
void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

void Routines::StopEverything() {
    for (auto& t : S().tasks) t->cancelled = true;
    Reap();
}

}  // namespace engine
