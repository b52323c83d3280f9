// The Bullet world: creation, reset, the sync of transforms into bodies, the step and its counters.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {


PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* w = new PhysicsWorld();  // never freed: components may outlive static destruction
    return *w;
}

PhysicsWorld::PhysicsWorld() {
    Transform::SetPoseListener(&PhysicsWorld::PoseChanged);
    CreateWorld();
}

void PhysicsWorld::CreateWorld() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _dispatcher->setNearCallback(&NearCallback);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _filter = MakeLayerFilter();
    _pairWatcher = MakePairWatcher();
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(_pairWatcher.get());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<RestingAwareWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    // Sleeping bodies keep their boxes; moved objects update theirs when we move them.
    _world->setForceUpdateAllAabbs(false);
    // Six solver iterations, as the engine the game was tuned on: the solver is most of a
    // busy step, and piles of small props need no more.
    _world->getSolverInfo().m_numIterations = 6;
    _world->setGravity(ToBt(gravity));
    _matrixVersion = ProjectSettings::matrixVersion();
}

void PhysicsWorld::DestroyWorld() {
    // Bullet objects first, without events: the caller forgets every contact.
    for (BodyRec* b : _allBodies) {
        b->nearKnown = false;
        b->near.clear();
    }
    for (ColliderRec* r : _allColliders) {
        r->nearKnown = false;
        r->near.clear();
    }
    for (BodyRec* b : _allBodies) TearDownBody(b, false);
    for (ColliderRec* r : _allColliders) {
        if (r->obj) RemoveStandalone(r, false);
        FreeShape(r);
        r->live = false;
        r->inCompound = false;
        r->contacts.clear();
        r->endedContacts = 0;
    }
    _parkedTree.clear();
    _parkedCount = 0;
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
}

void PhysicsWorld::Reset() {
    ProjectSettings::EnsureLoaded();
    _contacts.clear();
    _byObjPair.clear();
    _triggerContacts.clear();
    _suspended.clear();
    _events.clear();
    _processed.clear();
    _touches.clear();
    DestroyWorld();
    gravity = {0, -9.81f, 0};
    queriesHitTriggers = true;
    CreateWorld();
    // Components that are still alive come back at the next sync.
    for (BodyRec* b : _allBodies)
        if (b->rb) MarkBodyPending(b);
    for (ColliderRec* r : _allColliders)
        if (r->col && r->col->isActiveAndEnabled()) MarkColliderPending(r);
    _step = 0;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity = g;
    _world->setGravity(ToBt(g));
    for (BodyRec* b : _allBodies)
        if (b->body && !(b->body->getFlags() & BT_DISABLE_WORLD_GRAVITY)) b->body->setGravity(ToBt(g));
}

// ---------------------------------------------------------------------------------------
// Sync and poses.

void PhysicsWorld::Sync() {
    if (_syncing || !_world) return;
    _syncing = true;
    ++_syncSerial;
    if (_matrixVersion != ProjectSettings::matrixVersion()) {
        _matrixVersion = ProjectSettings::matrixVersion();
        RefilterAll();
    }
    // Structure first (new, changed and removed colliders and bodies), then the poses
    // written since the last sync; a pose that changed a scale rebuilds that shape in the
    // same sync, so the step sees it at its new size.
    _syncedLastStep = 0;
    for (int round = 0; round < 8; ++round) {
        int guard = 0;
        while ((!_pendingBodies.empty() || !_pendingColliders.empty()) && guard++ < 64) {
            auto bodies = std::move(_pendingBodies);
            _pendingBodies.clear();
            for (auto& ref : bodies)
                if (Rigidbody* rb = ref.get(); rb && rb->_rec && rb->_rec->pending) RebuildBody(rb->_rec);
            auto cols = std::move(_pendingColliders);
            _pendingColliders.clear();
            for (auto& ref : cols)
                if (Collider* c = ref.get(); c && c->_rec && c->_rec->pending) ResolveCollider(c->_rec);
        }
        _pendingColliders.insert(_pendingColliders.end(), _retry.begin(), _retry.end());
        _retry.clear();
        if (_dirty.empty()) break;
        auto dirty = std::move(_dirty);
        _dirty.clear();
        _syncedLastStep += static_cast<int>(dirty.size());
        for (auto& ref : dirty)
            if (Transform* t = ref.get())
                if (auto* w = static_cast<TransformWatch*>(t->poseListenerData())) SyncWatch(w);
        if (_pendingBodies.empty() && _pendingColliders.empty()) break;
    }
    _syncing = false;
}

void PhysicsWorld::SyncBodyPose(BodyRec* b, const Vector3& pos, const Quaternion& rot) {
    const bool hold = b->holdAsleep;  // its owner put it to rest after moving it
    b->holdAsleep = false;
    btVector3 p = ToBt(pos);
    btQuaternion q = ToBt(rot);
    if (!SamePose(b->body->getWorldTransform(), p, q)) {
        if (!hold) Unpark(b);
        btTransform x(q, p);
        b->motion.pose = x;
        b->body->setWorldTransform(x);
        if (b->kind == Kind::Dynamic) b->body->setInterpolationWorldTransform(x);  // a teleport
        if (!hold) b->body->activate(true);
        if (b->parked) {
            btVector3 mn, mx;
            b->body->getCollisionShape()->getAabb(x, mn, mx);
            btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
            _parkedTree.update(b->parked, box);
            ForgetClearAround({box});
        } else if (!b->solids.empty()) {
            // A body of triggers only meets nothing through its own box.
            _world->updateSingleAabb(b->body);
        }
    }
    if (hold && b->kind == Kind::Dynamic) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->setActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::SleepBody(BodyRec* b) {
    if (b->watch && b->watch->dirty) {
        b->holdAsleep = true;  // the pending move reaches the world without waking it
        return;
    }
    if (!b->body || b->kind != Kind::Dynamic) return;
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::SyncWatch(TransformWatch* w) {
    w->dirty = false;
    Transform* t = w->transform;
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    Vector3 scale = t->lossyScale();
    if (w->body && w->body->body) SyncBodyPose(w->body, pos, rot);
    for (ColliderRec* r : w->colliders) {
        if (!r->live || !r->col) continue;
        if (glm::any(glm::greaterThan(glm::abs(scale - r->scale), Vector3(1e-6f)))) {
            MarkColliderPending(r);
            continue;
        }
        if (r->obj) {
            btQuaternion q = ToBt(rot);
            btVector3 p = ToBt(pos) + quatRotate(q, ToBt(r->col->center() * r->scale));
            if (SamePose(r->obj->getWorldTransform(), p, q)) continue;
            btBroadphaseProxy* proxy = r->obj->getBroadphaseHandle();
            btVector3 oldMin = proxy ? proxy->m_aabbMin : btVector3(0, 0, 0);
            btVector3 oldMax = proxy ? proxy->m_aabbMax : btVector3(0, 0, 0);
            r->obj->setWorldTransform(btTransform(q, p));
            r->obj->setInterpolationWorldTransform(r->obj->getWorldTransform());
            _world->updateSingleAabb(r->obj);
            if (!r->trigger && r->kind == Kind::Static && proxy) {
                // Moving a static collider wakes what rested on it or now meets it.
                WakeAround(oldMin, oldMax, r->obj);
                WakeAround(proxy->m_aabbMin, proxy->m_aabbMax, r->obj);
            }
        } else if (r->inCompound && r->owner && r->owner->body && r->owner->compound && r->owner->watch != w) {
            // (A collider on the body's own object keeps its place in the body when the
            // body moves: only colliders on other objects can have moved within it.)
            BodyRec* b = r->owner;
            auto* compound = static_cast<btCompoundShape*>(b->shape);
            auto it = std::find(b->solids.begin(), b->solids.end(), r);
            if (it == b->solids.end()) continue;
            int index = static_cast<int>(it - b->solids.begin());
            btTransform local = ChildLocal(r, b);
            if (SamePose(compound->getChildTransform(index), local.getOrigin(), local.getRotation())) continue;
            Unpark(b);
            compound->updateChildTransform(index, local, true);
            b->body->activate(true);
            _world->updateSingleAabb(b->body);
        }
    }
}

void PhysicsWorld::WriteBack(BodyRec* b, const btTransform& x) {
    b->motion.pose = x;
    if (!b->rb) return;
    _writingBack = b;
    b->rb->transform()->SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
    _writingBack = nullptr;
}

// ---------------------------------------------------------------------------------------
// Stepping and contacts.

void PhysicsWorld::Simulate(float dt) {
    if (!_world) return;
    if (_inSimulate || _delivering) {
        Log::Error("Physics::Simulate called from inside a physics callback; ignored");
        return;
    }
    _inSimulate = true;
    Sync();
    if (dt > 0) {
        _processed.clear();
        _touches.clear();
        ++_step;
        UnparkNearMovers();
        _world->stepSimulation(dt, 0, dt);
        ProcessContacts();
    }
    _inSimulate = false;
    Deliver();
    if (dt > 0) ParkResting();
}

Physics::Stats PhysicsWorld::stats() const {
    Physics::Stats s;
    if (!_world) return s;
    s.collisionObjects = _world->getNumCollisionObjects() + _parkedCount;
    for (BodyRec* b : _allBodies)
        if (b->body && b->body->isActive() && b->kind == Kind::Dynamic) ++s.activeBodies;
    s.contactPairs = static_cast<int>(_contacts.size());
    s.syncedLastStep = _syncedLastStep;
    s.restingBodies = _parkedCount;
    return s;
}

}  // namespace engine::physics_detail
