#pragma once
// The physics world on Bullet. Never stepped automatically: the running match calls
// Simulate(fixedDeltaTime) from its FixedUpdate.
//
// One step: pending collider and body changes and every transform write since the last
// step reach the world; Bullet steps once by dt; dynamic bodies write their pose back to
// their transforms; then the contact events of the step are delivered (trigger enter /
// stay / exit, collision enter / exit), per collider pair, to each collider's object and
// to its body's object. Handlers may re-layer, move, deactivate and destroy; pairs that
// end because of that exit exactly once.
//
// Pair rules: at least one side must be a body (dynamic or kinematic); between a kinematic
// body and a static collider or another kinematic body only triggers report. Stay comes at
// every step after the enter while the pair touches, sleeping bodies included. An exit
// caused outside a step (a collider disabled, its object deactivated or destroyed, a layer
// change) is delivered at once; one caused by a handler comes later in the same delivery,
// or at once when a side is being destroyed right now.
//
// Queries report triggers unless asked not to (queriesHitTriggers, default true), the same
// for Raycast, RaycastAll and SphereCastAll.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;  // valid for the call that returned it
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const;
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics {
public:
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    // Advances the world by dt seconds (no step for dt <= 0) and delivers the step's events.
    static void Simulate(float dt);
    // Makes pending changes and transform writes reach the world now (queries do this
    // themselves).
    static void SyncTransforms();

    static Vector3 gravity();
    static void set_gravity(const Vector3& g);
    // Whether queries report triggers when they do not say (default true).
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool on);

    // Layer matrix helpers, as the engine offers them.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { ProjectSettings::SetLayersCollide(a, b, !ignore); }
    static bool GetIgnoreLayerCollision(int a, int b) { return !ProjectSettings::LayersCollide(a, b); }

    // Nearest hit along the ray (direction need not be unit length), within maxDistance.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, once each (its nearest hit), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider a sphere swept along the ray touches, nearest first; radius 0 is a ray.
    // A collider that already overlaps the sphere at the origin is reported with distance 0,
    // point zero and the normal opposite to the sweep.
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = std::numeric_limits<float>::infinity(),
                                                 int layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose shape overlaps the sphere.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Empties the world and forgets every pending event (tests). Objects keep their components;
    // call it with no physics components alive, e.g. after FrameLoop::Reset().
    static void Reset();

    // Diagnostics for tests and benchmarks.
    struct Stats {
        int collisionObjects = 0;
        int activeBodies = 0;
        int contactPairs = 0;     // collider pairs touching now
        int syncedLastStep = 0;   // transforms pushed into the world before the last step
        int restingBodies = 0;    // asleep and out of Bullet's step until something reaches them
    };
    static Stats stats();
};

}  // namespace engine
