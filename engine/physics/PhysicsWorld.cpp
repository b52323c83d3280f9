#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::physics_detail {
namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

Owner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<Owner*>(o->getUserPointer()) : nullptr; }
Owner* OwnerOf(const btBroadphaseProxy* p) {
    return p ? OwnerOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Wakes a body; static objects stay asleep so that resting bodies on them cost nothing.
void Wake(btCollisionObject* o) {
    Owner* ow = OwnerOf(o);
    if (ow && ow->isBody) o->activate(true);
}

uint64_t ObjKey(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
    uint32_t a = static_cast<uint32_t>(p0->m_uniqueId), b = static_cast<uint32_t>(p1->m_uniqueId);
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

bool SamePose(const btTransform& x, const btVector3& p, const btQuaternion& q) {
    if ((x.getOrigin() - p).length2() > 1e-10f) return false;
    btQuaternion r = x.getRotation();
    return std::abs(std::abs(r.dot(q)) - 1.f) < 1e-6f;
}

int Group(int layer) { return static_cast<int>(1u << layer); }

// Drag in the engine's sense (per second, linear) to Bullet's damping fraction at the
// fixed step.
float Damping(float drag) {
    if (drag <= 0) return 0;
    float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
    float keep = std::max(0.f, 1.f - drag * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

// Bullet integrates every dynamic body each step, sleeping ones too (damping with a
// pow per body). A sleeping body has no velocity, so its predicted pose is its pose:
// skipping it keeps a resting city next to free.
class RestingAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};

class LayerFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Owner* a = OwnerOf(p0);
        Owner* b = OwnerOf(p1);
        if (!a || !b) return true;
        return PhysicsWorld::PairAllowed(a, b);
    }
};

class PairWatcher : public btOverlappingPairCallback {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override { return nullptr; }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        PhysicsWorld::Get().OnPairRemoved(p0, p1);
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;  // both asleep: nothing changes
    // A pair that outlived a filter change (its boxes stopped overlapping before the
    // re-filter could see it) must not touch.
    if (!(pair.m_pProxy0->m_collisionFilterGroup & pair.m_pProxy1->m_collisionFilterMask) ||
        !(pair.m_pProxy1->m_collisionFilterGroup & pair.m_pProxy0->m_collisionFilterMask)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        PhysicsWorld::Get().OnPairProcessed(pair, o0, o1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    PhysicsWorld::Get().OnPairProcessed(pair, o0, o1);
}

struct NeighbourCollector : btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*> found;
    bool process(const btBroadphaseProxy* p) override {
        found.push_back(const_cast<btBroadphaseProxy*>(p));
        return true;
    }
};

}  // namespace

// Triangle data of one shared mesh and its unscaled tree, used by every collider of that mesh.
struct MeshShapeData {
    std::shared_ptr<const PhysicsMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace {
std::shared_ptr<MeshShapeData> MeshData(const std::shared_ptr<const PhysicsMesh>& mesh) {
    static std::unordered_map<const PhysicsMesh*, std::weak_ptr<MeshShapeData>> cache;
    auto it = cache.find(mesh.get());
    if (it != cache.end())
        if (auto d = it->second.lock(); d && d->mesh == mesh) return d;
    auto d = std::make_shared<MeshShapeData>();
    d->mesh = mesh;
    int triangles = static_cast<int>(mesh->indices.size() / 3);
    d->array = std::make_unique<btTriangleIndexVertexArray>(
        triangles, const_cast<int*>(mesh->indices.data()), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices[0].x),
        static_cast<int>(sizeof(Vector3)));
    d->bvh = std::make_unique<btBvhTriangleMeshShape>(d->array.get(), true, true);
    cache[mesh.get()] = d;
    if (cache.size() > 64)
        std::erase_if(cache, [](auto& e) { return e.second.expired(); });
    return d;
}
}  // namespace

void MotionState::setWorldTransform(const btTransform& t) { PhysicsWorld::Get().WriteBack(rec, t); }

// ---------------------------------------------------------------------------------------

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
    _filter = std::make_unique<LayerFilter>();
    _pairWatcher = std::make_unique<PairWatcher>();
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(_pairWatcher.get());
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<RestingAwareWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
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
    for (BodyRec* b : _allBodies) TearDownBody(b, false);
    for (ColliderRec* r : _allColliders) {
        if (r->obj) RemoveStandalone(r, false);
        FreeShape(r);
        r->live = false;
        r->inCompound = false;
        r->contacts.clear();
    }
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

bool PhysicsWorld::PairAllowed(const Owner* a, const Owner* b) {
    if (a->bodyId != 0 && a->bodyId == b->bodyId) return false;  // parts of one body
    if (a->kind == Kind::Dynamic || b->kind == Kind::Dynamic) return true;
    if (a->kind == Kind::Static && b->kind == Kind::Static) return false;
    // Kinematic against static or kinematic: only triggers report; nothing pushes.
    return a->trigger || b->trigger;
}

// ---------------------------------------------------------------------------------------
// Records and transform watches.

TransformWatch* PhysicsWorld::EnsureWatch(Transform* t) {
    if (auto* w = static_cast<TransformWatch*>(t->poseListenerData())) return w;
    auto* w = new TransformWatch();
    w->transform = t;
    t->set_poseListenerData(w);
    return w;
}

void PhysicsWorld::ReleaseWatch(TransformWatch* w) {
    if (!w || !w->colliders.empty() || w->body) return;
    if (w->transform) w->transform->set_poseListenerData(nullptr);
    delete w;
}

ColliderRec* PhysicsWorld::EnsureRec(Collider* c) {
    if (c->_rec) return c->_rec;
    auto* r = new ColliderRec();
    r->id = _nextId++;
    r->col = c;
    r->watch = EnsureWatch(c->transform());
    r->watch->colliders.push_back(r);
    c->_rec = r;
    _allColliders.push_back(r);
    return r;
}

void PhysicsWorld::PoseChanged(Transform* t, void* data) {
    PhysicsWorld& w = Get();
    auto* watch = static_cast<TransformWatch*>(data);
    if (watch->dirty) return;
    if (BodyRec* wb = w._writingBack) {
        // The body being written back drags its own compound along; only what follows it
        // as a separate object needs a sync.
        bool needed = watch->body && watch->body != wb;
        for (ColliderRec* r : watch->colliders)
            if (!(r->inCompound && r->owner == wb)) needed = true;
        if (!needed) return;
    }
    watch->dirty = true;
    w._dirty.emplace_back(t);
}

void PhysicsWorld::MarkColliderPending(ColliderRec* r) {
    if (!r || !r->col || r->pending) return;
    r->pending = true;
    _pendingColliders.emplace_back(r->col);
}

void PhysicsWorld::MarkBodyPending(BodyRec* b) {
    if (!b || !b->rb || b->pending) return;
    b->pending = true;
    _pendingBodies.emplace_back(b->rb);
}

Rigidbody* PhysicsWorld::FindBody(Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) return nullptr;
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && !rb->destroyPending()) return rb;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Component events.

void PhysicsWorld::OnColliderEnabled(Collider* c) {
    ColliderRec* r = EnsureRec(c);
    MarkColliderPending(r);
}

void PhysicsWorld::OnColliderChanged(Collider* c) {
    if (c->_rec && c->isActiveAndEnabled()) MarkColliderPending(c->_rec);
}

void PhysicsWorld::OnColliderDisabled(Collider* c) {
    ColliderRec* r = c->_rec;
    if (!r) return;
    // Its pairs end now, while both sides still exist.
    auto keys = r->contacts;
    for (uint64_t k : keys) EndContact(k, true);
    if (r->obj) RemoveStandalone(r, !r->trigger);
    if (r->inCompound && r->owner) {
        r->live = false;
        if (r->owner->body) r->owner->body->activate(true);
        MarkBodyPending(r->owner);
    }
    r->live = false;
    FlushIfIdle();
}

void PhysicsWorld::OnColliderDestroyed(Collider* c) {
    ColliderRec* r = c->_rec;
    if (!r) return;
    c->_rec = nullptr;
    auto keys = r->contacts;
    for (uint64_t k : keys) EndContact(k, false);
    if (r->obj) RemoveStandalone(r, !r->trigger);
    if (r->watch) {
        auto& v = r->watch->colliders;
        v.erase(std::remove(v.begin(), v.end(), r), v.end());
        ReleaseWatch(r->watch);
        r->watch = nullptr;
    }
    r->col = nullptr;
    r->live = false;
    if (BodyRec* b = r->owner) {
        auto& t = b->triggers;
        t.erase(std::remove(t.begin(), t.end(), r), t.end());
        auto& s = b->solids;
        if (std::find(s.begin(), s.end(), r) != s.end()) {
            if (b->body) {
                // The body's shape still holds its shape and names it by index: the
                // body's rebuild frees it.
                MarkBodyPending(b);
                return;
            }
            s.erase(std::remove(s.begin(), s.end(), r), s.end());
        }
        r->owner = nullptr;
    }
    FreeShape(r);
    _allColliders.erase(std::remove(_allColliders.begin(), _allColliders.end(), r), _allColliders.end());
    delete r;
}

void PhysicsWorld::OnColliderLayerChanged(Collider* c) {
    ColliderRec* r = c->_rec;
    if (!r || !r->live) return;
    if (r->obj) {
        if (r->layer == c->gameObject()->layer()) return;
        r->layer = c->gameObject()->layer();
        ApplyFilter(r->obj, r);
        Refilter(r->obj);
    } else if (r->inCompound && r->owner && r->owner->body) {
        BodyRec* b = r->owner;
        int layer = BodyLayer(b);
        if (layer == b->layer) return;
        b->layer = layer;
        ApplyFilter(b->body, b);
        Refilter(b->body);
    }
    FlushIfIdle();
}

void PhysicsWorld::OnBodyEnabled(Rigidbody* rb) {
    if (!rb->_rec) {
        auto* b = new BodyRec();
        b->id = _nextId++;
        b->rb = rb;
        b->isBody = true;
        b->bodyId = b->id;
        b->motion.rec = b;
        b->watch = EnsureWatch(rb->transform());
        b->watch->body = b;
        rb->_rec = b;
        _allBodies.push_back(b);
    }
    MarkBodyPending(rb->_rec);
}

void PhysicsWorld::OnBodyChanged(Rigidbody* rb) {
    if (rb->_rec && rb->isActiveAndEnabled()) MarkBodyPending(rb->_rec);
}

void PhysicsWorld::OnBodyDisabled(Rigidbody* rb) {
    BodyRec* b = rb->_rec;
    if (!b) return;
    // Its colliders become static or join an outer body at the next sync; contacts wait for it.
    TearDownBody(b, true);
    MarkBodyPending(b);
    FlushIfIdle();
}

void PhysicsWorld::OnBodyDestroyed(Rigidbody* rb) {
    BodyRec* b = rb->_rec;
    if (!b) return;
    rb->_rec = nullptr;
    TearDownBody(b, false);
    for (ColliderRec* r : b->solids) {
        r->owner = nullptr;
        r->inCompound = false;
        if (r->col) MarkColliderPending(r);
        else {
            FreeShape(r);
            _allColliders.erase(std::remove(_allColliders.begin(), _allColliders.end(), r), _allColliders.end());
            delete r;
        }
    }
    for (ColliderRec* r : b->triggers) {
        r->owner = nullptr;
        if (r->col) MarkColliderPending(r);
    }
    if (b->watch) {
        b->watch->body = nullptr;
        ReleaseWatch(b->watch);
    }
    _allBodies.erase(std::remove(_allBodies.begin(), _allBodies.end(), b), _allBodies.end());
    delete b;
}

btRigidBody* PhysicsWorld::BuiltBody(Rigidbody* rb) {
    if (!rb->_rec) return nullptr;
    if (rb->_rec->pending) Sync();
    return rb->_rec ? rb->_rec->body : nullptr;
}

bool PhysicsWorld::ColliderBounds(const Collider* c, Vector3& mn, Vector3& mx) {
    ColliderRec* r = c->_rec;
    if (!r || !r->live) return false;
    btVector3 a, b;
    if (r->obj) {
        r->obj->getCollisionShape()->getAabb(r->obj->getWorldTransform(), a, b);
    } else if (r->inCompound && r->owner && r->owner->body) {
        btTransform t = r->owner->body->getWorldTransform();
        if (r->owner->compound) t = t * ChildLocal(r, r->owner);
        r->shape->getAabb(t, a, b);
    } else {
        return false;
    }
    mn = FromBt(a);
    mx = FromBt(b);
    return true;
}

// ---------------------------------------------------------------------------------------
// Building.

void PhysicsWorld::FreeShape(ColliderRec* r) {
    delete r->shape;
    r->shape = nullptr;
    r->mesh.reset();
}

btCollisionShape* PhysicsWorld::CreateShape(ColliderRec* r, const Vector3& scale, bool needConvex) {
    Collider* c = r->col;
    Vector3 s = glm::abs(scale);
    const float tiny = 1e-4f;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        Vector3 h = glm::max(glm::abs(box->size()) * s * 0.5f, Vector3(tiny));
        return new btBoxShape(ToBt(h));
    }
    if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
        float k = std::max({s.x, s.y, s.z});
        return new btSphereShape(std::max(std::abs(sph->radius()) * k, tiny));
    }
    if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        int axis = std::clamp(cap->direction(), 0, 2);
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float radius = std::max(std::abs(cap->radius()) * across, tiny);
        float cyl = std::abs(cap->height()) * along - 2 * radius;
        if (cyl <= tiny) return new btSphereShape(radius);
        if (axis == 0) return new btCapsuleShapeX(radius, cyl);
        if (axis == 2) return new btCapsuleShapeZ(radius, cyl);
        return new btCapsuleShape(radius, cyl);
    }
    if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        const auto& mesh = mc->sharedMesh();
        if (!mesh || mesh->vertices.empty()) return nullptr;
        bool concave = !mc->convex() && mesh->indices.size() >= 3;
        if (concave && needConvex) {
            if (!r->warnedConcave)
                Log::Warning("MeshCollider on " + c->gameObject()->name() +
                             " is concave but is a trigger or on a dynamic body; using its convex hull");
            r->warnedConcave = true;
            concave = false;
        }
        if (concave) {
            r->mesh = MeshData(mesh);
            return new btScaledBvhTriangleMeshShape(r->mesh->bvh.get(), ToBt(scale));
        }
        auto* hull = new btConvexHullShape();
        for (const Vector3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        if (mesh->vertices.size() > 32) hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        return hull;
    }
    return nullptr;
}

void PhysicsWorld::ApplyFilter(btCollisionObject* obj, Owner* o) {
    btBroadphaseProxy* p = obj->getBroadphaseHandle();
    if (!p) return;
    p->m_collisionFilterGroup = Group(o->layer);
    p->m_collisionFilterMask = static_cast<int>(ProjectSettings::CollisionMask(o->layer));
    if (o->isBody && static_cast<BodyRec*>(o)->solids.empty()) p->m_collisionFilterMask = 0;
}

int PhysicsWorld::BodyLayer(BodyRec* b) const {
    for (ColliderRec* r : b->solids)
        if (r->col) return r->col->gameObject()->layer();
    return b->rb ? b->rb->gameObject()->layer() : 0;
}

void PhysicsWorld::WakeAround(const btVector3& mn, const btVector3& mx, const btCollisionObject* except) {
    NeighbourCollector found;
    _broadphase->aabbTest(mn, mx, found);
    for (btBroadphaseProxy* p : found.found) {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (o == except) continue;
        Owner* ow = OwnerOf(o);
        if (ow && ow->isBody && ow->kind == Kind::Dynamic) o->activate(true);
    }
}

void PhysicsWorld::Refilter(btCollisionObject* obj) {
    btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
    if (!proxy) return;
    // Only the neighbours whose boxes overlap can have or gain a pair; pairs left over with
    // boxes apart cannot touch, and the near callback drops them if the filter now fails.
    btOverlappingPairCache* cache = _broadphase->getOverlappingPairCache();
    NeighbourCollector found;
    _broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, found);
    for (btBroadphaseProxy* other : found.found) {
        if (other == proxy) continue;
        bool pass = _filter->needBroadphaseCollision(proxy, other);
        btBroadphasePair* pair = cache->findPair(proxy, other);
        if (pair && !pass) {
            cache->removeOverlappingPair(proxy, other, _dispatcher.get());  // ends its contacts
            Wake(static_cast<btCollisionObject*>(other->m_clientObject));
        } else if (!pair && pass) {
            cache->addOverlappingPair(proxy, other);
            Wake(static_cast<btCollisionObject*>(other->m_clientObject));
        }
    }
    Wake(obj);
}

void PhysicsWorld::RefilterAll() {
    for (ColliderRec* r : _allColliders)
        if (r->obj) ApplyFilter(r->obj, r);
    for (BodyRec* b : _allBodies)
        if (b->body) ApplyFilter(b->body, b);
    for (ColliderRec* r : _allColliders)
        if (r->obj) Refilter(r->obj);
    for (BodyRec* b : _allBodies)
        if (b->body) Refilter(b->body);
}

void PhysicsWorld::RemoveStandalone(ColliderRec* r, bool wakeNeighbours) {
    if (!r->obj) return;
    if (wakeNeighbours && _world && r->obj->getBroadphaseHandle()) {
        btBroadphaseProxy* p = r->obj->getBroadphaseHandle();
        WakeAround(p->m_aabbMin, p->m_aabbMax, r->obj);
    }
    if (_world) _world->removeCollisionObject(r->obj);
    delete r->obj;
    r->obj = nullptr;
}

void PhysicsWorld::BuildStandalone(ColliderRec* r) {
    Collider* c = r->col;
    Suspend(r);
    if (r->obj) RemoveStandalone(r, false);
    FreeShape(r);
    r->live = false;
    r->inCompound = false;
    Transform* t = c->transform();
    r->scale = t->lossyScale();
    r->trigger = c->isTrigger();
    BodyRec* b = r->owner;
    r->kind = b ? (b->rb && b->rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic) : Kind::Static;
    r->bodyId = b ? b->id : 0;
    r->isBody = false;
    r->layer = c->gameObject()->layer();
    r->shape = CreateShape(r, r->scale, r->trigger);
    if (!r->shape) return;  // a mesh collider with no mesh yet
    auto* obj = new btCollisionObject();
    obj->setCollisionShape(r->shape);
    obj->setUserPointer(static_cast<Owner*>(r));
    int flags = r->kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(0.6f);
    btQuaternion q = ToBt(t->rotation());
    btVector3 p = ToBt(t->position()) + quatRotate(q, ToBt(c->center() * r->scale));
    obj->setWorldTransform(btTransform(q, p));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    // Triggers stay awake so that they see sleeping bodies; static solids sleep so that
    // sleeping bodies resting on them cost nothing.
    if (r->trigger) obj->setActivationState(DISABLE_DEACTIVATION);
    else if (r->kind == Kind::Static) obj->setActivationState(ISLAND_SLEEPING);
    else obj->setActivationState(DISABLE_DEACTIVATION);
    r->obj = obj;
    _world->addCollisionObject(obj, Group(r->layer), static_cast<int>(ProjectSettings::CollisionMask(r->layer)));
    r->live = true;
    if (!r->trigger) WakeAround(obj->getBroadphaseHandle()->m_aabbMin, obj->getBroadphaseHandle()->m_aabbMax, obj);
}

btTransform PhysicsWorld::ChildLocal(ColliderRec* r, BodyRec* b) const {
    Transform* bt = b->rb->transform();
    Transform* ct = r->col ? r->col->transform() : bt;
    Quaternion inv = glm::inverse(bt->rotation());
    Quaternion rot = ct->rotation();
    Vector3 centre = r->col ? r->col->center() * r->scale : Vector3(0);
    Vector3 world = ct->position() + rot * centre;
    return btTransform(ToBt(glm::normalize(inv * rot)), ToBt(inv * (world - bt->position())));
}

void PhysicsWorld::TearDownBody(BodyRec* b, bool keepVelocity) {
    for (ColliderRec* r : b->solids) Suspend(r);
    for (ColliderRec* r : b->triggers) Suspend(r);
    if (b->body) {
        if (keepVelocity && b->rb && b->kind == Kind::Dynamic) {
            b->rb->_velocity = FromBt(b->body->getLinearVelocity());
            b->rb->_angularVelocity = FromBt(b->body->getAngularVelocity());
        }
        if (_world) _world->removeRigidBody(b->body);
        delete b->body;
        b->body = nullptr;
    }
    if (b->compound) delete b->shape;
    b->shape = nullptr;
    b->compound = false;
    for (ColliderRec* r : b->solids) {
        r->live = false;
        r->inCompound = false;
    }
    for (ColliderRec* r : b->triggers) {
        if (r->obj) RemoveStandalone(r, false);
        r->live = false;
    }
}

void PhysicsWorld::RebuildBody(BodyRec* b) {
    b->pending = false;
    Rigidbody* rb = b->rb;
    TearDownBody(b, true);
    std::vector<ColliderRec*> old = b->solids;
    old.insert(old.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    auto release = [&](ColliderRec* r) {
        r->owner = nullptr;
        r->inCompound = false;
        if (r->col) {
            MarkColliderPending(r);
        } else {
            FreeShape(r);
            _allColliders.erase(std::remove(_allColliders.begin(), _allColliders.end(), r), _allColliders.end());
            delete r;
        }
    };
    if (!rb || !rb->isActiveAndEnabled()) {
        for (ColliderRec* r : old) release(r);
        return;
    }

    // Colliders of the body: its object and children, down to children with a body of their own.
    std::vector<ColliderRec*> members;
    std::function<void(GameObject*, bool)> walk = [&](GameObject* g, bool self) {
        if (!g->activeInHierarchy()) return;
        if (!self)
            if (auto* other = g->GetComponent<Rigidbody>(); other && !other->destroyPending()) return;
        for (Collider* c : g->GetComponents<Collider>())
            if (c->isActiveAndEnabled()) members.push_back(EnsureRec(c));
        for (Transform* t : g->transform()->children()) walk(t->gameObject(), false);
    };
    walk(rb->gameObject(), true);

    for (ColliderRec* r : old)
        if (std::find(members.begin(), members.end(), r) == members.end()) release(r);
    for (ColliderRec* r : members) {
        if (r->owner && r->owner != b) {
            BodyRec* prev = r->owner;
            Suspend(r);
            auto& s = prev->solids;
            auto& t = prev->triggers;
            if (r->obj) RemoveStandalone(r, false);
            t.erase(std::remove(t.begin(), t.end(), r), t.end());
            if (std::find(s.begin(), s.end(), r) != s.end()) {
                // The outer body is rebuilt in this same sync, before anything reads its compound.
                s.erase(std::remove(s.begin(), s.end(), r), s.end());
                MarkBodyPending(prev);
            }
        } else if (!r->owner && r->obj) {
            Suspend(r);
            RemoveStandalone(r, false);
        }
        r->owner = b;
        r->pending = false;
        if (r->col->isTrigger()) b->triggers.push_back(r);
        else b->solids.push_back(r);
    }

    b->kind = rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    b->trigger = false;
    Transform* t = rb->transform();
    bool dynamic = b->kind == Kind::Dynamic;

    // Shapes of the solid members.
    std::vector<ColliderRec*> built;
    for (ColliderRec* r : b->solids) {
        FreeShape(r);
        r->scale = r->col->transform()->lossyScale();
        r->shape = CreateShape(r, r->scale, dynamic);
        r->trigger = false;
        r->kind = b->kind;
        r->bodyId = b->id;
        r->layer = r->col->gameObject()->layer();
        if (r->shape) built.push_back(r);
    }
    b->solids = built;
    b->layer = BodyLayer(b);
    for (ColliderRec* r : b->solids)
        if (r->layer != b->layer && !b->warnedLayers) {
            Log::Warning("Rigidbody " + rb->gameObject()->name() + ": its colliders are on several layers; the body uses " +
                         ProjectSettings::LayerName(b->layer) + ". Give a collider on another layer its own body.");
            b->warnedLayers = true;
        }

    if (b->solids.empty()) {
        b->shape = &_emptyShape;
    } else if (b->solids.size() == 1 && b->solids[0]->col->gameObject() == rb->gameObject() &&
               b->solids[0]->col->center() == Vector3(0)) {
        b->shape = b->solids[0]->shape;
    } else {
        auto* compound = new btCompoundShape(b->solids.size() > 4);
        for (ColliderRec* r : b->solids) compound->addChildShape(ChildLocal(r, b), r->shape);
        b->shape = compound;
        b->compound = true;
    }
    for (ColliderRec* r : b->solids) {
        r->inCompound = true;
        r->live = true;
    }

    for (ColliderRec* r : b->triggers) BuildStandalone(r);
    // A kinematic body with nothing solid has nothing to simulate: its triggers follow
    // their transforms by themselves.
    if (!dynamic && b->solids.empty()) return;

    float mass = dynamic ? std::max(rb->mass(), 1e-6f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic && !b->solids.empty()) b->shape->calculateLocalInertia(mass, inertia);
    b->motion.pose = btTransform(ToBt(t->rotation()), ToBt(t->position()));
    btRigidBody::btRigidBodyConstructionInfo info(mass, &b->motion, b->shape, inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.f;
    auto* body = new btRigidBody(info);
    body->setUserPointer(static_cast<Owner*>(b));
    if (!dynamic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(ACTIVE_TAG);
    }
    b->body = body;
    ApplyBodySettings(b);
    _world->addRigidBody(body, Group(b->layer),
                         b->solids.empty() ? 0 : static_cast<int>(ProjectSettings::CollisionMask(b->layer)));
    if (dynamic) {
        body->setLinearVelocity(ToBt(rb->_velocity) * body->getLinearFactor());
        body->setAngularVelocity(ToBt(rb->_angularVelocity) * body->getAngularFactor());
    }
    body->activate(true);
}

void PhysicsWorld::ApplyBodySettings(BodyRec* b) {
    btRigidBody* body = b->body;
    Rigidbody* rb = b->rb;
    if (!body || !rb) return;
    body->setDamping(Damping(rb->drag()), Damping(rb->angularDrag()));
    if (rb->useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    int c = rb->constraints();
    body->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    if (b->kind == Kind::Dynamic && !b->solids.empty()) {
        btVector3 inertia(0, 0, 0);
        float mass = std::max(rb->mass(), 1e-6f);
        b->shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
    }
    body->activate(true);
}

void PhysicsWorld::ResolveCollider(ColliderRec* r) {
    r->pending = false;
    Collider* c = r->col;
    if (!c || !c->isActiveAndEnabled()) return;
    Rigidbody* rb = FindBody(c);
    BodyRec* want = rb ? rb->_rec : nullptr;
    if (rb && !want) {  // a body whose OnEnable has not run yet (inside a batch): wait for it
        _retry.emplace_back(c);
        r->pending = true;
        return;
    }
    if (want) {
        MarkBodyPending(want);  // the body's rebuild takes it in (and out of any other body)
        return;
    }
    if (r->owner) {
        BodyRec* prev = r->owner;
        Suspend(r);
        if (r->obj) RemoveStandalone(r, false);
        auto& t = prev->triggers;
        t.erase(std::remove(t.begin(), t.end(), r), t.end());
        auto& s = prev->solids;
        if (std::find(s.begin(), s.end(), r) != s.end()) {
            s.erase(std::remove(s.begin(), s.end(), r), s.end());
            MarkBodyPending(prev);
        }
        r->owner = nullptr;
        r->inCompound = false;
    }
    BuildStandalone(r);
}

// ---------------------------------------------------------------------------------------
// Sync and poses.

void PhysicsWorld::Sync() {
    if (_syncing || !_world) return;
    _syncing = true;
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
    btVector3 p = ToBt(pos);
    btQuaternion q = ToBt(rot);
    if (SamePose(b->body->getWorldTransform(), p, q)) return;
    btTransform x(q, p);
    b->motion.pose = x;
    b->body->setWorldTransform(x);
    if (b->kind == Kind::Dynamic) b->body->setInterpolationWorldTransform(x);  // a teleport
    b->body->activate(true);
    _world->updateSingleAabb(b->body);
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
        } else if (r->inCompound && r->owner && r->owner->body && r->owner->compound) {
            BodyRec* b = r->owner;
            auto* compound = static_cast<btCompoundShape*>(b->shape);
            auto it = std::find(b->solids.begin(), b->solids.end(), r);
            if (it == b->solids.end()) continue;
            int index = static_cast<int>(it - b->solids.begin());
            btTransform local = ChildLocal(r, b);
            if (SamePose(compound->getChildTransform(index), local.getOrigin(), local.getRotation())) continue;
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
        _world->stepSimulation(dt, 0, dt);
        ProcessContacts();
    }
    _inSimulate = false;
    Deliver();
}

uint64_t PhysicsWorld::SubKey(const ColliderRec* a, const ColliderRec* b) const {
    uint32_t x = a->id, y = b->id;
    if (x > y) std::swap(x, y);
    return (uint64_t(x) << 32) | y;
}

ColliderRec* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    Owner* o = OwnerOf(obj);
    if (!o) return nullptr;
    ColliderRec* r = nullptr;
    if (!o->isBody) {
        r = static_cast<ColliderRec*>(o);
    } else {
        auto* b = static_cast<BodyRec*>(o);
        if (b->solids.empty()) return nullptr;
        if (b->compound && childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) r = b->solids[childIndex];
        else r = b->solids[0];
    }
    return r && r->live && r->col ? r : nullptr;
}

void PhysicsWorld::OnPairProcessed(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1) {
    uint64_t objKey = ObjKey(pair.m_pProxy0, pair.m_pProxy1);
    size_t first = _touches.size();
    Processed p{objKey, first, 0, {}, 0, btVector3(0, 0, 0), btVector3(0, 0, 0)};
    if (auto* b0 = btRigidBody::upcast(o0)) p.v0 = b0->getLinearVelocity();
    if (auto* b1 = btRigidBody::upcast(o1)) p.v1 = b1->getLinearVelocity();
    if (pair.m_algorithm) {
        _manifoldScratch.resize(0);
        pair.m_algorithm->getAllContactManifolds(_manifoldScratch);
        for (int m = 0; m < _manifoldScratch.size(); ++m) {
            btPersistentManifold* man = _manifoldScratch[m];
            int n = man->getNumContacts();
            if (n == 0) continue;
            if (p.manifoldCount < 8) p.manifolds[p.manifoldCount++] = man;
            bool swapped = man->getBody0() != o0;
            for (int i = 0; i < n; ++i) {
                const btManifoldPoint& pt = man->getContactPoint(i);
                ColliderRec* a = ColliderOf(o0, swapped ? pt.m_index1 : pt.m_index0);
                ColliderRec* b = ColliderOf(o1, swapped ? pt.m_index0 : pt.m_index1);
                if (!a || !b) continue;
                bool dup = false;
                for (size_t k = first; k < _touches.size(); ++k)
                    if (_touches[k].a == a && _touches[k].b == b) dup = true;
                if (!dup) _touches.push_back({a, b});
            }
        }
    }
    p.count = _touches.size() - first;
    if (p.count == 0 && !_byObjPair.count(objKey)) return;  // nothing touched before or now
    _processed.push_back(p);
}

void PhysicsWorld::OnPairRemoved(btBroadphaseProxy* p0, btBroadphaseProxy* p1) {
    auto it = _byObjPair.find(ObjKey(p0, p1));
    if (it == _byObjPair.end()) return;
    auto keys = it->second;
    for (uint64_t k : keys) EndContact(k, true);
}

void PhysicsWorld::Suspend(ColliderRec* r) {
    for (uint64_t k : r->contacts) {
        auto it = _contacts.find(k);
        if (it == _contacts.end() || it->second.suspended) continue;
        Contact& c = it->second;
        c.suspended = true;
        auto lst = _byObjPair.find(c.objKey);
        if (lst != _byObjPair.end()) {
            std::erase(lst->second, k);
            if (lst->second.empty()) _byObjPair.erase(lst);
        }
        c.objKey = 0;
        _suspended.push_back(k);
        // The other side must be looked at in the next step to confirm the pair.
        ColliderRec* other = c.a == r ? c.b : c.a;
        if (other->obj) Wake(other->obj);
        else if (other->owner && other->owner->body) other->owner->body->activate(true);
    }
}

void PhysicsWorld::EndContact(uint64_t key, bool emitExit) {
    auto it = _contacts.find(key);
    if (it == _contacts.end()) return;
    Contact c = it->second;
    _contacts.erase(it);
    if (c.objKey) {
        auto lst = _byObjPair.find(c.objKey);
        if (lst != _byObjPair.end()) {
            std::erase(lst->second, key);
            if (lst->second.empty()) _byObjPair.erase(lst);
        }
    }
    std::erase(c.a->contacts, key);
    std::erase(c.b->contacts, key);
    if (c.trigger) {
        auto t = std::find(_triggerContacts.begin(), _triggerContacts.end(), key);
        if (t != _triggerContacts.end()) {
            *t = _triggerContacts.back();
            _triggerContacts.pop_back();
        }
    }
    if (!emitExit) return;
    if (c.pendingEnter >= 0 && c.pendingEnter < static_cast<int>(_events.size())) {
        // Nobody heard of it yet: it neither began nor ended for anyone.
        _events[c.pendingEnter].cancelled = true;
        return;
    }
    EmitExit(c);
}

void PhysicsWorld::Push(PendingEvent e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // A side that is being destroyed right now will not be there later: tell the other now.
    if (_delivering && (e.type == EventType::TriggerExit || e.type == EventType::CollisionExit) &&
        ((a && a->destroyPending()) || (b && b->destroyPending()))) {
        DeliverOne(e);
        return;
    }
    _events.push_back(std::move(e));
}

void PhysicsWorld::EmitEnter(Contact& c, const std::shared_ptr<ContactData>& data) {
    PendingEvent e{c.trigger ? EventType::TriggerEnter : EventType::CollisionEnter};
    e.key = SubKey(c.a, c.b);
    e.serial = c.serial;
    e.a = c.a->col;
    e.b = c.b->col;
    e.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
    e.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
    e.data = data;
    c.pendingEnter = static_cast<int>(_events.size());
    Push(std::move(e));
}

void PhysicsWorld::EmitExit(Contact& c) {
    PendingEvent e{c.trigger ? EventType::TriggerExit : EventType::CollisionExit};
    e.key = SubKey(c.a, c.b);
    e.serial = c.serial;
    e.a = c.a->col;
    e.b = c.b->col;
    e.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
    e.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
    Push(std::move(e));
}

void PhysicsWorld::EmitStay(uint64_t key, Contact& c) {
    PendingEvent e{EventType::TriggerStay};
    e.key = key;
    e.serial = c.serial;
    e.a = c.a->col;
    e.b = c.b->col;
    e.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
    e.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
    Push(std::move(e));
}

std::shared_ptr<ContactData> PhysicsWorld::MakeContactData(ColliderRec* a, ColliderRec* b, const Processed& p) {
    auto d = std::make_shared<ContactData>();
    btPersistentManifold* const* ms = p.manifolds;
    int n = p.manifoldCount;
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = ms[m];
        for (int i = 0; i < man->getNumContacts(); ++i) {
            const btManifoldPoint& pt = man->getContactPoint(i);
            ColliderRec* c0 = ColliderOf(man->getBody0(), pt.m_index0);
            ColliderRec* c1 = ColliderOf(man->getBody1(), pt.m_index1);
            bool forward = c0 == a && c1 == b;
            if (!forward && !(c0 == b && c1 == a)) continue;
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body1 towards body0.
            Vector3 n01 = FromBt(pt.m_normalWorldOnB);
            cp.normal = forward ? n01 : -n01;
            cp.separation = pt.getDistance();
            cp.thisCollider = a->col;
            cp.otherCollider = b->col;
            d->points.push_back(cp);
            d->impulse += cp.normal * pt.getAppliedImpulse();
        }
    }
    d->relativeVelocity = FromBt(p.v0 - p.v1);  // a was found on the pair's first object
    return d;
}

void PhysicsWorld::ProcessContacts() {
    for (const Processed& p : _processed) {
        // Pairs seen through this object pair before the step.
        std::vector<uint64_t>& before = _scratchBefore;
        std::vector<uint64_t>& now = _scratchNow;
        before.clear();
        now.clear();
        if (auto it = _byObjPair.find(p.objKey); it != _byObjPair.end()) before = it->second;
        for (size_t i = p.first; i < p.first + p.count; ++i) {
            ColliderRec* a = _touches[i].a;
            ColliderRec* b = _touches[i].b;
            if (!a->live || !b->live || !a->col || !b->col) continue;
            uint64_t key = SubKey(a, b);
            now.push_back(key);
            auto it = _contacts.find(key);
            if (it != _contacts.end() && it->second.trigger != (a->trigger || b->trigger)) {
                // A collider switched between trigger and solid: the old kind of contact ends.
                EndContact(key, true);
                it = _contacts.end();
            }
            if (it != _contacts.end()) {
                Contact& c = it->second;
                if (c.suspended) {  // rebuilt objects: the pair goes on
                    c.suspended = false;
                    std::erase(_suspended, key);
                }
                if (c.objKey != p.objKey) {
                    if (c.objKey) {
                        auto lst = _byObjPair.find(c.objKey);
                        if (lst != _byObjPair.end()) std::erase(lst->second, key);
                    }
                    c.objKey = p.objKey;
                    _byObjPair[p.objKey].push_back(key);
                }
                continue;
            }
            Contact c;
            c.a = a;
            c.b = b;
            c.trigger = a->trigger || b->trigger;
            c.objKey = p.objKey;
            c.serial = ++_serial;
            c.enteredStep = _step;
            auto& stored = _contacts[key] = c;
            _byObjPair[p.objKey].push_back(key);
            a->contacts.push_back(key);
            b->contacts.push_back(key);
            if (c.trigger) _triggerContacts.push_back(key);
            std::shared_ptr<ContactData> data;
            if (!c.trigger) data = MakeContactData(a, b, p);
            EmitEnter(stored, data);
        }
        for (uint64_t k : before)
            if (std::find(now.begin(), now.end(), k) == now.end()) EndContact(k, true);
    }
    // Rebuilt pairs that the step did not confirm have ended.
    auto suspended = std::move(_suspended);
    _suspended.clear();
    for (uint64_t k : suspended) {
        auto it = _contacts.find(k);
        if (it != _contacts.end() && it->second.suspended) EndContact(k, true);
    }
    for (uint64_t k : _triggerContacts) {
        auto it = _contacts.find(k);
        if (it != _contacts.end() && it->second.enteredStep != _step) EmitStay(k, it->second);
    }
}

void PhysicsWorld::FlushIfIdle() {
    if (!_inSimulate && !_delivering) Deliver();
}

void PhysicsWorld::Deliver() {
    if (_delivering || _events.empty()) return;
    _delivering = true;
    for (size_t i = 0; i < _events.size(); ++i) {
        PendingEvent e = _events[i];
        if (e.cancelled) continue;
        DeliverOne(e);
    }
    _events.clear();
    _delivering = false;
}

void PhysicsWorld::DeliverOne(PendingEvent& e) {
    bool enter = e.type == EventType::TriggerEnter || e.type == EventType::CollisionEnter;
    auto it = _contacts.find(e.key);
    bool current = it != _contacts.end() && it->second.serial == e.serial;
    if (enter && current) it->second.pendingEnter = -1;
    if (e.type == EventType::TriggerStay && !current) return;  // ended by an earlier handler

    auto send = [&](GameObject* to, const Ref<Collider>& other, bool sideA) {
        Collider* o = other.get();
        if (!to || !o) return;
        switch (e.type) {
        case EventType::TriggerEnter: to->SendTriggerEnter(o); break;
        case EventType::TriggerStay: to->SendTriggerStay(o); break;
        case EventType::TriggerExit: to->SendTriggerExit(o); break;
        case EventType::CollisionEnter:
        case EventType::CollisionExit: {
            Collision col;
            col.collider = o;
            col.rigidbody = (sideA ? e.bodyB : e.bodyA).get();
            col.gameObject = o->gameObject();
            col.transform = o->transform();
            if (e.data) {
                col.relativeVelocity = sideA ? e.data->relativeVelocity : -e.data->relativeVelocity;
                col.impulse = sideA ? e.data->impulse : -e.data->impulse;
                col.contacts = e.data->points;
                if (!sideA)
                    for (ContactPoint& cp : col.contacts) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
            }
            if (e.type == EventType::CollisionEnter) to->SendCollisionEnter(col);
            else to->SendCollisionExit(col);
            break;
        }
        }
    };
    // Each side's collider object, then its body's object when that is another object.
    auto deliverSide = [&](const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other, bool sideA) {
        Collider* c = self.get();
        if (!c) return;
        Ref<GameObject> own(c->gameObject());
        Ref<GameObject> bodyObject(body ? body->gameObject() : nullptr);
        send(own.get(), other, sideA);
        if (bodyObject && bodyObject.get() != own.get()) send(bodyObject.get(), other, sideA);
    };
    deliverSide(e.a, e.bodyA, e.b, true);
    deliverSide(e.b, e.bodyB, e.a, false);
}

Physics::Stats PhysicsWorld::stats() const {
    Physics::Stats s;
    if (!_world) return s;
    s.collisionObjects = _world->getNumCollisionObjects();
    for (BodyRec* b : _allBodies)
        if (b->body && b->body->isActive() && b->kind == Kind::Dynamic) ++s.activeBodies;
    s.contactPairs = static_cast<int>(_contacts.size());
    s.syncedLastStep = _syncedLastStep;
    return s;
}

}  // namespace engine::physics_detail
