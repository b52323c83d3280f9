#pragma once
// Internal to engine/physics: the Bullet world behind Physics, Collider and Rigidbody.
// Nothing outside this folder includes it.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {
class PhysicsFloor;
}

namespace engine::physics_detail {

enum class Kind : uint8_t { Static, Kinematic, Dynamic };

struct BodyRec;
struct ColliderRec;
struct MeshShapeData;

// What a Bullet collision object stands for; its user pointer points here.
struct Owner {
    Kind kind = Kind::Static;
    bool trigger = false;
    bool isBody = false;
    uint32_t bodyId = 0;  // the body it belongs to (0: none); pairs within one body never meet
    int layer = 0;
    uint32_t generation = 0;  // counts rebuilds of its Bullet object
    // A box around it, wider than its reach, and the resting bodies in that box when it was
    // last looked at: while its reach stays inside, only those can be reached
    // (PhysicsResting.cpp). Dropped when a body comes to rest inside it or leaves the tree.
    bool nearKnown = false;
    btVector3 nearMin{0, 0, 0}, nearMax{0, 0, 0};
    std::vector<BodyRec*> near;
};

// The physics records living on one transform; the transform's pose-listener data.
struct TransformWatch {
    Transform* transform = nullptr;
    std::vector<ColliderRec*> colliders;
    BodyRec* body = nullptr;
    bool dirty = false;
};

struct ColliderRec : Owner {
    uint32_t id = 0;
    Collider* col = nullptr;  // null once the component is gone
    TransformWatch* watch = nullptr;
    BodyRec* owner = nullptr;  // the body it is part of (compound child or attached trigger)
    bool inCompound = false;
    bool live = false;        // enabled and in the world (directly or as a child)
    bool pending = false;
    btCollisionObject* obj = nullptr;  // standalone object: static solid or trigger
    btCollisionShape* shape = nullptr;  // owned
    std::shared_ptr<MeshShapeData> mesh;
    Vector3 scale{1};
    // Keys of the pairs it is in, in the order they began; an ended pair leaves a 0 until the
    // list is packed (the ground of a city is in thousands of pairs).
    std::vector<uint64_t> contacts;
    uint32_t endedContacts = 0;
    bool warnedConcave = false;
    int moverSlot = -1;  // place among the standalone objects that can move or report (triggers, body parts)
};

class PhysicsWorld;

struct MotionState : btMotionState {
    BodyRec* rec = nullptr;
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override;
};

struct BodyRec : Owner {
    uint32_t id = 0;
    Rigidbody* rb = nullptr;
    TransformWatch* watch = nullptr;
    btRigidBody* body = nullptr;
    btCollisionShape* shape = nullptr;  // compound, a member's shape, or the empty shape
    bool compound = false;
    bool pending = false;
    bool warnedLayers = false;
    // At rest and out of the Bullet world, in the tree of resting bodies, until something
    // that can move it reaches it (PhysicsResting.cpp).
    btDbvtNode* parked = nullptr;
    bool holdAsleep = false;
    uint32_t cameBackStep = 0;  // the step at which something last reached it
    uint32_t parkRound = 0;     // the rest pass that found it may rest
    uint32_t builtAsleepInSync = 0;  // built at rest in that sync: solids built beside it do not wake it  // put to rest by its owner: the next pose sync does not wake it
    std::vector<ColliderRec*> solids;    // compound children by index
    std::vector<ColliderRec*> triggers;  // standalone triggers that follow the body
    MotionState motion;
};

struct ContactData {
    std::vector<ContactPoint> points;  // seen from side a (normals point towards a)
    Vector3 relativeVelocity{0};       // velocity of a minus velocity of b
    Vector3 impulse{0};                // on a
};

// One touching collider pair.
struct Contact {
    ColliderRec* a = nullptr;
    ColliderRec* b = nullptr;
    bool trigger = false;
    bool suspended = false;  // its objects were rebuilt; the next step confirms or ends it
    uint64_t objKey = 0;     // the Bullet object pair it was seen through
    uint32_t serial = 0;
    uint32_t enteredStep = 0;
    int pendingEnter = -1;  // index of its enter event while not yet delivered
    uint32_t slotA = 0, slotB = 0;  // its places in a's and b's lists of contacts
    int triggerSlot = -1;           // its place among the trigger contacts
};

enum class EventType : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct PendingEvent {
    EventType type;
    bool cancelled = false;
    uint64_t key = 0;
    uint32_t serial = 0;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    std::shared_ptr<ContactData> data;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    // Component side.
    void OnColliderEnabled(Collider* c);
    void OnColliderDisabled(Collider* c);
    void OnColliderDestroyed(Collider* c);
    void OnColliderChanged(Collider* c);  // shape, trigger flag, centre, parent
    void OnColliderLayerChanged(Collider* c);
    void OnBodyEnabled(Rigidbody* rb);
    void OnBodyDisabled(Rigidbody* rb);
    void OnBodyDestroyed(Rigidbody* rb);
    void OnBodyChanged(Rigidbody* rb);       // kinematic flag or mass: rebuild
    void ApplyBodySettings(BodyRec* rec);    // drag, gravity, constraints
    btRigidBody* BuiltBody(Rigidbody* rb);   // after a sync; null when not in the world
    bool ColliderBounds(const Collider* c, Vector3& mn, Vector3& mx);

    // Physics side.
    void Simulate(float dt);
    void Sync();
    void Reset();
    Physics::Stats stats() const;
    btCollisionWorld* collisionWorld() { return _world.get(); }
    ColliderRec* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    Vector3 gravity = {0, -9.81f, 0};
    bool queriesHitTriggers = true;
    // Brings resting bodies a query may meet back into the world (PhysicsResting.cpp).
    void PrepareQuery(const btVector3& mn, const btVector3& mx, int mask) { UnparkIn(mn, mx, mask, false); }
    void PrepareRay(const btVector3& from, const btVector3& to, int mask) { UnparkAlong(from, to, mask); }
    void SetGravity(const Vector3& g);

    // Bullet callbacks.
    void OnPairRemoved(btBroadphaseProxy* p0, btBroadphaseProxy* p1);
    void OnPairProcessed(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1);
    void OnOverlapProcessed(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1,
                            const std::vector<std::pair<int, int>>& touching);
    void WriteBack(BodyRec* rec, const btTransform& t);
    static void PoseChanged(Transform* t, void* data);
    static bool PairAllowed(const Owner* a, const Owner* b);

private:
    friend class engine::PhysicsFloor;
    PhysicsWorld();
    void CreateWorld();
    void DestroyWorld();

    ColliderRec* EnsureRec(Collider* c);
    TransformWatch* EnsureWatch(Transform* t);
    void ReleaseWatch(TransformWatch* w);
    void MarkColliderPending(ColliderRec* r);
    void MarkBodyPending(BodyRec* r);
    Rigidbody* FindBody(Collider* c) const;

    void ResolveCollider(ColliderRec* r);
    void RebuildBody(BodyRec* b);
    void TearDownBody(BodyRec* b, bool keepVelocity);
    void BuildStandalone(ColliderRec* r);
    void RemoveStandalone(ColliderRec* r, bool wakeNeighbours);
    void FreeShape(ColliderRec* r);
    btCollisionShape* CreateShape(ColliderRec* r, const Vector3& scale, bool needConvex);
    void SyncWatch(TransformWatch* w);
    void SyncBodyPose(BodyRec* b, const Vector3& pos, const Quaternion& rot);
public:
    void SleepBody(BodyRec* b);  // Rigidbody::Sleep
private:
    btTransform ChildLocal(ColliderRec* r, BodyRec* b) const;
    void ApplyFilter(btCollisionObject* obj, Owner* o);
    void Refilter(btCollisionObject* obj);
    void RefilterAll();
    void WakeAround(const btVector3& mn, const btVector3& mx, const btCollisionObject* except);
    // A body losing a solid collider, or leaving, wakes what may have rested on it.
    void WakeAroundBody(BodyRec* b);
    int BodyLayer(BodyRec* b) const;

    // Resting bodies (PhysicsResting.cpp).
    // Whether the body may rest out of the world; the dynamic bodies it touches are added to
    // `neighbours` (they must rest with it).
    bool CanPark(const BodyRec* b, std::vector<BodyRec*>& neighbours) const;
    // Put to rest by its owner, or built at rest in this sync: what moves around it now does not wake it.
    bool KeepsRest(const BodyRec* b) const { return b->holdAsleep || b->builtAsleepInSync == _syncSerial; }
    void Park(BodyRec* b);
    void Unpark(BodyRec* first);
    void ParkResting();
    void UnparkNearMovers();
    void UnparkIn(const btVector3& mn, const btVector3& mx, int mask, bool wake);
    void UnparkAlong(const btVector3& from, const btVector3& to, int mask);
    // Resting bodies were put in the tree, moved in it or taken out of it: movers around
    // them look again.
    void ForgetClearAround(const std::vector<btDbvtVolume>& boxes);
    // A body is going: no mover keeps it among the resting bodies near it.
    void ForgetNear(const BodyRec* b);
    int parkedCount() const { return _parkedCount; }

    // Contacts.
    struct Processed;
    uint64_t SubKey(const ColliderRec* a, const ColliderRec* b) const;
    void Suspend(ColliderRec* r);
    void EndContact(uint64_t key, bool emitExit);
    void DropContactKey(ColliderRec* r, uint32_t slot, uint64_t key);
    void EmitEnter(Contact& c, const std::shared_ptr<ContactData>& data);
    void EmitExit(Contact& c);
    void EmitStay(uint64_t key, Contact& c);
    void Push(PendingEvent e);
    void ProcessContacts();
    std::shared_ptr<ContactData> MakeContactData(ColliderRec* a, ColliderRec* b, const Processed& p);
    void Deliver();
    void DeliverOne(PendingEvent& e);
    void FlushIfIdle();

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btOverlappingPairCallback> _pairWatcher;
    btEmptyShape _emptyShape;
    btDbvt _parkedTree;
    int _parkedCount = 0;
    std::vector<BodyRec*> _parkScratch;
    // Standalone objects that can reach a resting body: triggers and parts of bodies. Static
    // solids never do, and a city holds thousands of them.
    std::vector<ColliderRec*> _movingStandalones;
    std::vector<BodyRec*> _unparkScratch;
    std::vector<btDbvtVolume> _parkedBoxes;
    std::vector<BodyRec*> _parkNeighbours;
    std::vector<std::pair<size_t, size_t>> _parkRanges;
    uint32_t _parkRound = 0;

    uint32_t _nextId = 1;
    std::vector<ColliderRec*> _allColliders;  // for Reset and the matrix
    std::vector<BodyRec*> _allBodies;
    std::vector<Ref<Collider>> _pendingColliders;
    std::vector<Ref<Collider>> _retry;
    std::vector<Ref<Rigidbody>> _pendingBodies;
    std::vector<Ref<Transform>> _dirty;
    BodyRec* _writingBack = nullptr;
    uint64_t _matrixVersion = 0;
    bool _syncing = false;
    uint32_t _syncSerial = 0;
    bool _inSimulate = false;
    bool _delivering = false;
    int _syncedLastStep = 0;

    std::unordered_map<uint64_t, Contact> _contacts;
    std::unordered_map<uint64_t, std::vector<uint64_t>> _byObjPair;
    std::vector<uint64_t> _triggerContacts;
    std::vector<uint64_t> _suspended;
    uint32_t _step = 0;
    uint32_t _serial = 0;

    struct Touch {  // a collider pair with contact points in the step
        ColliderRec* a;
        ColliderRec* b;
    };
    struct Processed {
        uint64_t objKey;
        size_t first, count;  // range in _touches
        btPersistentManifold* manifolds[8];
        int manifoldCount;
        btVector3 v0, v1;  // velocities before the solver ran
    };
    std::vector<Processed> _processed;
    std::vector<Touch> _touches;
    std::vector<uint64_t> _scratchBefore, _scratchNow;
    btManifoldArray _manifoldScratch;

    std::vector<PendingEvent> _events;
};

}  // namespace engine::physics_detail
