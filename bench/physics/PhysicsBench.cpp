// Cost of one Physics::Simulate(0.02) with 5 000 small bodies resting on one static ground
// and 20 kinematic triggers sweeping through them, against a bare Bullet world of the same
// bodies and triggers (no events, no transforms), and with no trigger moving at all.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr int BODIES = 5000;
constexpr int TRIGGERS = 20;
// The last of the 71 rows is only part full, with 30 bodies.
constexpr int GRID = 71;  // 71 x 71 >= 5 000
constexpr float SPACING = 1.2f;
constexpr float HALF = 0.25f;
constexpr float TRIGGER_RADIUS = 1.5f;

// Lays the bodies out row by row, centred on the origin: off is 70 * 1.2 / 2 = 42, so body 0 sits
// at x = z = -42 and body 72 (column 1, row 1) at -40.8. The height HALF puts a box's underside at
// y = 0, the top of the ground in both worlds.
Vector3 BodyPosition(int i) {
    float off = (GRID - 1) * SPACING * 0.5f;
    return {(i % GRID) * SPACING - off, HALF, (i / GRID) * SPACING - off};
}
// Each trigger runs its own circle through the field.
Vector3 TriggerPosition(int t, int step) {
    float r = 5.f + 1.6f * t;
    // The angle moves by 0.12 / r per step, so a trigger covers 0.12 units of arc whatever its
    // radius, or 6 units per second at 0.02 s steps. Odd triggers turn one way and even ones the
    // other. The result depends on t and step alone, which lets both worlds replay the same paths.
    float a = 0.9f * t + step * 0.002f * (t % 2 ? 1.f : -1.f) * 60.f / r;
    return {r * std::cos(a), 0.5f, r * std::sin(a)};
}

// Sits on the triggers, not on the bodies, so an overlap is counted from the trigger's side. The
// total is static and outlives a scene, so a benchmark has to zero it itself.
class Counter : public MonoBehaviour {
public:
    static inline long events = 0;
    void OnTriggerEnter(Collider*) override { ++events; }
    void OnTriggerStay(Collider*) override { ++events; }
    void OnTriggerExit(Collider*) override { ++events; }
};

// Builds its objects in the engine's global state, which the constructor and destructor both
// reset, so two of these must not be alive at once.
struct EngineScene {
    std::vector<Transform*> triggers;
    EngineScene() {
        Log::SetConsole(false);
        FrameLoop::Reset();
        ProjectSettings::ResetToDefaults();
        Physics::Reset();
        auto* ground = GameObject::Create("Ground");
        ground->transform()->set_position({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->set_size({200, 1, 200});
        for (int i = 0; i < BODIES; ++i) {
            auto* g = GameObject::Create("Body");
            g->transform()->set_position(BodyPosition(i));
            // The engine takes full sizes where Bullet's box shape takes half extents, hence the
            // factor of 2.
            g->AddComponent<BoxCollider>()->set_size(Vector3(2 * HALF));
            g->AddComponent<Rigidbody>();
        }
        for (int t = 0; t < TRIGGERS; ++t) {
            auto* g = GameObject::Create("Trigger");
            g->transform()->set_position(TriggerPosition(t, 0));
            auto* s = g->AddComponent<SphereCollider>();
            s->set_radius(TRIGGER_RADIUS);
            s->set_isTrigger(true);
            g->AddComponent<Rigidbody>()->set_isKinematic(true);
            g->AddComponent<Counter>();
            triggers.push_back(g->transform());
        }
        for (int i = 0; i < 300; ++i) Physics::Simulate(0.02f);  // everything settles and sleeps
    }
    ~EngineScene() {
        FrameLoop::Reset();
        Physics::Reset();
    }
};

void BM_Simulate_5000Resting_20MovingTriggers(benchmark::State& state) {
    EngineScene scene;
    int step = 0;
    // Zeroed after the scene's settling steps, so their events stay out of the average.
    Counter::events = 0;
    for (auto _ : state) {
        ++step;
        for (int t = 0; t < TRIGGERS; ++t) scene.triggers[t]->set_position(TriggerPosition(t, step));
        Physics::Simulate(0.02f);
    }
    auto stats = Physics::stats();
    state.counters["activeBodies"] = stats.activeBodies;
    // Here step equals the number of timed iterations; std::max keeps the divisor above zero.
    state.counters["eventsPerStep"] = benchmark::Counter(static_cast<double>(Counter::events) / std::max(step, 1));
}
BENCHMARK(BM_Simulate_5000Resting_20MovingTriggers)->Unit(benchmark::kMicrosecond);

void BM_Simulate_5000Resting_NothingMoves(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) Physics::Simulate(0.02f);
    state.counters["activeBodies"] = Physics::stats().activeBodies;
}
BENCHMARK(BM_Simulate_5000Resting_NothingMoves)->Unit(benchmark::kMicrosecond);

// The same world in Bullet alone: what a step costs before any of our work.
struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps raw pointers to the four members above it, so they must stay declared first:
    // members are built in this order and destroyed in reverse.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(HALF, HALF, HALF)};
    btSphereShape triggerShape{TRIGGER_RADIUS};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    btRigidBody* ground = nullptr;
    BareScene() {
        // With this off, Bullet refreshes the bounding boxes of active objects alone, so sleeping
        // bodies skip that work.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(0.f, nullptr, &groundShape));
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addRigidBody(bodies.back().get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.f, inertia);
        // Bullet scales angular velocity by pow(1 - damping, dt) each step. The damping set below
        // is 1 - 0.999^50, about 0.0488, which gives back a factor of 0.999 for a 0.02 s step, the
        // same as 1 - 0.05 * 0.02.
        for (int i = 0; i < BODIES; ++i) {
            Vector3 p = BodyPosition(i);
            bodies.push_back(std::make_unique<btRigidBody>(1.f, nullptr, &boxShape, inertia));
            bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // The engine's default angular drag of 0.05 per second, as our bodies have it.
            bodies.back()->setDamping(0.f, 1.f - std::pow(1.f - 0.05f * 0.02f, 50.f));
            world.addRigidBody(bodies.back().get());
        }
        for (int t = 0; t < TRIGGERS; ++t) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&triggerShape);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Keeps the trigger active, since only setWorldTransform moves it. If it went to
            // sleep, its bounding box would no longer be refreshed and it would miss the bodies it
            // enters.
            o->setActivationState(DISABLE_DEACTIVATION);
            Vector3 p = TriggerPosition(t, 0);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            triggers.push_back(std::move(o));
        }
        // Zero substeps makes Bullet take the whole 0.02 s as one step, without its time
        // accumulator, to match one Physics::Simulate(0.02f).
        for (int i = 0; i < 300; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    }
    // Both vectors are declared after world and so are destroyed before it. Their objects are
    // removed first, or the world would be left holding dangling pointers.
    ~BareScene() {
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void BM_BareBullet_5000Resting_20MovingTriggers(benchmark::State& state) {
    BareScene scene;
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int t = 0; t < TRIGGERS; ++t) {
            Vector3 p = TriggerPosition(t, step);
            scene.triggers[t]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        scene.world.stepSimulation(0.02f, 0, 0.02f);
    }
    int active = 0;
    // Leaves out the static ground, which shares this vector with the moving bodies.
    for (auto& b : scene.bodies) active += b->isActive() && !b->isStaticObject();
    state.counters["activeBodies"] = active;
}
BENCHMARK(BM_BareBullet_5000Resting_20MovingTriggers)->Unit(benchmark::kMicrosecond);

void BM_BareBullet_5000Resting_NothingMoves(benchmark::State& state) {
    BareScene scene;
    for (auto _ : state) scene.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_BareBullet_5000Resting_NothingMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Both worlds stepped in turn in one loop, so that a busy machine slows both alike: the
// counter is the cost of our step (transform writes, sync, events, delivery) over Bullet's.
void BM_Ratio_SimulateOverBareBullet_20MovingTriggers(benchmark::State& state) {
    EngineScene ours;
    BareScene bare;
    int step = 0;
    double tOurs = 0, tBare = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ++step;
        auto t0 = Clock::now();
        for (int t = 0; t < TRIGGERS; ++t) ours.triggers[t]->set_position(TriggerPosition(t, step));
        Physics::Simulate(0.02f);
        // t1 ends our share and starts Bullet's, and each share includes its own trigger writes.
        // The time the benchmark itself reports covers both steps together; the split shows in the
        // counter, where 6 ms against 4 ms would give 1.5.
        auto t1 = Clock::now();
        for (int t = 0; t < TRIGGERS; ++t) {
            Vector3 p = TriggerPosition(t, step);
            bare.triggers[t]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        bare.world.stepSimulation(0.02f, 0, 0.02f);
        auto t2 = Clock::now();
        tOurs += std::chrono::duration<double>(t1 - t0).count();
        tBare += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["oursOverBare"] = tBare > 0 ? tOurs / tBare : 0;
}
BENCHMARK(BM_Ratio_SimulateOverBareBullet_20MovingTriggers)->Unit(benchmark::kMicrosecond);

}  // namespace
