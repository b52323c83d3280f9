/*
 * Drives components through activation, the per-frame passes and destruction, on one process-wide
 * state. ActivateComponent runs Awake and OnEnable and enters the component in the call lists its
 * flags ask for, while Start waits for the next RunStarts. Deactivation only nulls list slots, so
 * a running pass keeps valid indices, and Compact closes the gaps afterwards. Destroys are queued
 * as ids and resolved when their turn comes, so an object that is already gone is skipped.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Stable slots: removal nulls the slot, compaction runs when no pass is iterating.
struct CallList {
    std::vector<Component*> items;
    // A depth rather than a flag, so a nested pass cannot trigger compaction under an outer one.
    int iterating = 0;
    bool holes = false;
};

struct State {
    std::unordered_set<GameObject*> objects;
    CallList lists[3];  // 0 update, 1 late update, 2 fixed update
    std::vector<Ref<Component>> pendingStart;
    // Game time at which the destroy falls due, and the object's id.
    std::vector<std::pair<float, ObjectId>> delayed;
    std::vector<ObjectId> destroyQueue;
    int batchDepth = 0;
    std::vector<Ref<Component>> deferred;
};
State& S() {
    static State* s = new State();  // never freed: objects may outlive static destruction order
    return *s;
}

constexpr uint32_t LIST_FLAG[3] = {CB_Update, CB_LateUpdate, CB_FixedUpdate};

}  // namespace

World::Batch::Batch() { ++S().batchDepth; }
World::Batch::~Batch() {
    State& s = S();
    // Only the outermost batch goes on. The depth is then 0, so ActivateComponent below activates
    // directly instead of deferring again.
    if (--s.batchDepth > 0) return;
    // New deferrals may arrive while we run (Awake creating objects); run them too.
    while (!s.deferred.empty()) {
        auto pending = std::move(s.deferred);
        s.deferred.clear();
        // A component may have been destroyed or deactivated since it was deferred; such entries
        // are dropped.
        for (auto& r : pending)
            if (Component* c = r.get(); c && !c->destroyPending() && c->gameObject()->activeInHierarchy())
                World::ActivateComponent(c);
    }
}
bool World::InBatch() { return S().batchDepth > 0; }
void World::DeferActivation(Component* c) { S().deferred.emplace_back(c); }

void World::Adopt(GameObject* go) { S().objects.insert(go); }
void World::Release(GameObject* go) { S().objects.erase(go); }
int World::liveObjectCount() { return static_cast<int>(S().objects.size()); }
int World::updateListSize() {
    int n = 0;
    for (Component* c : S().lists[0].items) n += c ? 1 : 0;
    return n;
}

void World::ActivateComponent(Component* c) {
    if (InBatch()) {
        DeferActivation(c);
        return;
    }
    // Awake may destroy its own component, so this reference is checked before the pointer is used
    // again.
    Ref<Component> ref(c);
    if (!c->_awoken) {
        // Set before the call, so activation re-entered from Awake does not run it twice.
        c->_awoken = true;
        if (c->_flags & CB_Awake) c->Awake();
        if (!ref || c->destroyPending() || !c->gameObject()->activeInHierarchy()) return;
    }
    // The enabled check comes after Awake: a disabled component on an active object still wakes,
    // but gets no list slot and no OnEnable.
    if (c->_enabledCalled || !c->IsEnabledSelf()) return;
    c->_enabledCalled = true;
    State& s = S();
    for (int i = 0; i < 3; ++i)
        if ((c->_flags & LIST_FLAG[i]) && c->_listSlot[i] < 0) {
            c->_listSlot[i] = static_cast<int>(s.lists[i].items.size());
            s.lists[i].items.push_back(c);
        }
    // Disabling and re-enabling before the first Start can queue a component twice; RunStarts
    // drops the second entry through its _started check.
    if (!c->_started && (c->_flags & CB_Start)) s.pendingStart.emplace_back(c);
    if (c->_flags & CB_OnEnable) c->OnEnable();
}

void World::DeactivateComponent(Component* c) {
    // Pairs each OnDisable with an earlier activation; repeated calls do nothing.
    if (!c->_enabledCalled) return;
    c->_enabledCalled = false;
    State& s = S();
    for (int i = 0; i < 3; ++i)
        if (c->_listSlot[i] >= 0) {
            s.lists[i].items[c->_listSlot[i]] = nullptr;
            c->_listSlot[i] = -1;
            s.lists[i].holes = true;
        }
    if (c->_flags & CB_OnDisable) c->OnDisable();
}

// Closes gaps while keeping call order: [A, null, C] becomes [A, C], and C's stored slot changes
// from 2 to 1. The slot must follow, because DeactivateComponent nulls whatever entry it points
// to.
static void Compact(CallList& l, int which) {
    if (!l.holes || l.iterating) return;
    size_t w = 0;
    for (size_t r = 0; r < l.items.size(); ++r) {
        Component* c = l.items[r];
        if (!c) continue;
        l.items[w] = c;
        World::SetSlot(c, which, static_cast<int>(w));
        ++w;
    }
    l.items.resize(w);
    l.holes = false;
}
void World::SetSlot(Component* c, int which, int slot) { c->_listSlot[which] = slot; }

void World::RunStarts() {
    State& s = S();
    // Repeats until the queue is empty, so a component activated by another's Start also starts
    // within this call.
    while (!s.pendingStart.empty()) {
        auto pending = std::move(s.pendingStart);
        s.pendingStart.clear();
        for (auto& r : pending) {
            Component* c = r.get();
            // One disabled before its turn is dropped here; enabling it again queues it anew.
            if (!c || c->_started || !c->_enabledCalled) continue;
            c->_started = true;
            c->Start();
        }
    }
}

static void RunList(int which, void (Component::*fn)()) {
    State& s = S();
    CallList& l = s.lists[which];
    ++l.iterating;
    size_t n = l.items.size();  // components added during the pass start next frame
    for (size_t i = 0; i < n; ++i) {
        // Read by index each time, because a callback may add components and reallocate the list.
        Component* c = l.items[i];
        if (!c || !c->started()) continue;
        (c->*fn)();
    }
    --l.iterating;
    Compact(l, which);
}

void World::RunFixedUpdate() {
    RunStarts();
    RunList(2, &Component::FixedUpdate);
}
void World::RunUpdate() {
    RunStarts();
    RunList(0, &Component::Update);
}
// Starts are not run here, so a Start queued during Update waits for the next fixed or update
// pass.
void World::RunLateUpdate() { RunList(1, &Component::LateUpdate); }

namespace {
// The live objects by instance id: the set's own order is that of heap addresses, which
// may differ from run to run and from build to build.
std::vector<GameObject*> ByInstanceId() {
    std::vector<GameObject*> v(S().objects.begin(), S().objects.end());
    std::sort(v.begin(), v.end(), [](GameObject* a, GameObject* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return v;
}
}  // namespace

void World::ForEachApplicationListener(const std::function<void(Component*)>& fn) {
    // Targets are collected before any call, so fn may destroy objects or components without
    // disturbing the walk; those gone by their turn are skipped.
    std::vector<Ref<Component>> targets;
    for (GameObject* g : ByInstanceId())
        for (auto& c : g->components())
            if ((c->callbackFlags() & CB_Application) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get()) fn(c);
}

void World::QueueDestroy(Object* o, float delay) {
    if (!o) return;
    State& s = S();
    if (delay > 0.f) {
        // The delay counts in game time, so a time scale of 0 holds it. The object is not marked
        // pending until the delay has run out.
        s.delayed.emplace_back(Time::time() + delay, o->id());
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        // An object already pending is in the queue, so a second request adds nothing.
        if (g->_destroyPending) return;
        g->MarkDestroyPending();
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->_destroyPending) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a Transform is not allowed; destroy its game object instead.");
            return;
        }
        c->_destroyPending = true;
    }
    s.destroyQueue.push_back(o->id());
}

void World::ProcessDestroys() {
    State& s = S();
    if (!s.delayed.empty()) {
        float now = Time::time();
        std::vector<ObjectId> due;
        // A destroy requested at time 10 with delay 2 is taken out by the first call at time 12 or
        // later. It then goes through QueueDestroy again, which applies the same pending marks and
        // duplicate checks as an immediate destroy.
        std::erase_if(s.delayed, [&](auto& d) {
            if (d.first > now) return false;
            due.push_back(d.second);
            return true;
        });
        for (ObjectId id : due) QueueDestroy(Object::Resolve(id), 0.f);
    }
    // Destroy handlers may queue more destroys; run until the queue is empty.
    while (!s.destroyQueue.empty()) {
        auto queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (ObjectId id : queue)
            if (Object* o = Object::Resolve(id)) DestroyNow(o);
    }
}

void World::DestroyNow(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        g->DestroyHierarchy();
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) return;
        c->gameObject()->DestroyComponent(c);
    }
}

void World::DestroyAll() {
    State& s = S();
    s.delayed.clear();
    std::vector<GameObject*> roots;
    for (GameObject* g : ByInstanceId())
        if (!g->transform()->parent()) roots.push_back(g);
    for (GameObject* g : roots)
        if (s.objects.count(g)) g->DestroyHierarchy();
    // Cleared after the hierarchies are gone, because destroy handlers may have queued more work
    // meanwhile.
    s.destroyQueue.clear();
    s.pendingStart.clear();
    s.deferred.clear();
    for (auto& l : s.lists) {
        l.items.clear();
        l.holes = false;
    }
}

}  // namespace engine
