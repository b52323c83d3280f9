// The bare copy of the physics world that benchmarks measure against.
#include "engine/physics/PhysicsFloor.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsHelpers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// The physics world's pair rules, with no bookkeeping behind them.
class FloorFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both directions must agree: for layers 0 and 3 the groups are 1 and 8, so the first mask
        // needs bit 3 and the second bit 0.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Owner* a = OwnerOf(p0);
        Owner* b = OwnerOf(p1);
        return !a || !b || PhysicsWorld::PairAllowed(a, b);
    }
};

using Shapes = std::vector<std::unique_ptr<btCollisionShape>>;

// Builds a new shape of the same kind and size. Every shape made, children included, goes into
// owned, since Bullet's objects and compounds do not delete the shapes they point to. Null means
// the type is not handled.
btCollisionShape* CopyShape(const btCollisionShape* s, Shapes& owned) {
    btCollisionShape* out = nullptr;
    switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        // Bullet's box constructor expects half extents with the margin included and takes it off
        // itself.
        out = new btBoxShape(static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin());
        break;
    case SPHERE_SHAPE_PROXYTYPE: out = new btSphereShape(static_cast<const btSphereShape*>(s)->getRadius()); break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(s);
        // Bullet's capsule constructors take the full height between the cap centres, while the
        // getter gives half of it: 0.5 becomes 1.
        const float r = c->getRadius(), h = 2 * c->getHalfHeight();
        out = c->getUpAxis() == 0 ? static_cast<btCollisionShape*>(new btCapsuleShapeX(r, h))
            : c->getUpAxis() == 2 ? static_cast<btCollisionShape*>(new btCapsuleShapeZ(r, h))
                                  : static_cast<btCollisionShape*>(new btCapsuleShape(r, h));
        break;
    }
    case CYLINDER_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCylinderShape*>(s);
        const btVector3 h = c->getHalfExtentsWithMargin();
        out = c->getUpAxis() == 0 ? static_cast<btCollisionShape*>(new btCylinderShapeX(h))
            : c->getUpAxis() == 2 ? static_cast<btCollisionShape*>(new btCylinderShapeZ(h))
                                  : static_cast<btCollisionShape*>(new btCylinderShape(h));
        break;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
        auto* h = static_cast<const btConvexHullShape*>(s);
        // The points are copied unscaled and the scaling is set afterwards, or it would count
        // twice. The stride is a whole btVector3, which is wider than three floats.
        auto* copy = new btConvexHullShape(&h->getUnscaledPoints()->x(), h->getNumPoints(), sizeof(btVector3));
        copy->setLocalScaling(h->getLocalScaling());
        out = copy;
        break;
    }
    case COMPOUND_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCompoundShape*>(s);
        // The flag turns on Bullet's bounding tree over the children: 4 children go without, 5 get
        // one.
        auto* copy = new btCompoundShape(c->getNumChildShapes() > 4);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            if (btCollisionShape* child = CopyShape(c->getChildShape(i), owned))
                copy->addChildShape(c->getChildTransform(i), child);
        out = copy;
        break;
    }
    case SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE: {
        auto* m = static_cast<const btScaledBvhTriangleMeshShape*>(s);
        // The triangle tree is shared data; the physics world keeps it while we run.
        out = new btScaledBvhTriangleMeshShape(const_cast<btBvhTriangleMeshShape*>(m->getChildShape()),
                                               m->getLocalScaling());
        break;
    }
    case EMPTY_SHAPE_PROXYTYPE: out = new btEmptyShape(); break;
    default: Log::Warning("[PhysicsFloor] a shape of type " + std::to_string(s->getShapeType()) + " is not copied"); return nullptr;
    }
    // The constructors choose a margin of their own, so the source's margin is set last.
    out->setMargin(s->getMargin());
    owned.emplace_back(out);
    return out;
}

}  // namespace

struct PhysicsFloor::Impl {
    struct Copy {
        // The Bullet object's user pointer refers to this field, so a Copy must not move while its
        // object is in the world. The unordered_map keeps its elements in place when it grows.
        Owner owner;
        const btCollisionObject* source = nullptr;
        uint32_t generation = 0;
        btCollisionObject* obj = nullptr;
        bool isBody = false;
        bool seen = false;
        // Must outlive obj, which points to its shape without owning it.
        Shapes shapes;
    };

    // These parts are declared before the world that holds pointers to them, so they are destroyed
    // after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    FloorFilter filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unordered_map<uint32_t, Copy> copies;

    Impl() {
        // Set before any object is added, because adding one already looks for pairs.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        // Bullet then refreshes the bounds of active objects only, which is why Follow updates
        // those of moved objects itself.
        world->setForceUpdateAllAabbs(false);
        world->getSolverInfo().m_numIterations = PhysicsWorld::Get()._world->getSolverInfo().m_numIterations;
        world->setGravity(PhysicsWorld::Get()._world->getGravity());
    }
    ~Impl() {
        for (auto& [id, c] : copies) Remove(c);
    }

    // The order matters: out of the world first, then the object, then the shapes it points to. A
    // second call finds obj null and does nothing.
    void Remove(Copy& c) {
        if (!c.obj) return;
        if (auto* b = btRigidBody::upcast(c.obj)) world->removeRigidBody(b);
        else world->removeCollisionObject(c.obj);
        delete c.obj;
        c.obj = nullptr;
        c.shapes.clear();
    }

    static void Filter(const Owner* o, const btCollisionObject* src, int& group, int& mask) {
        if (const btBroadphaseProxy* p = src->getBroadphaseHandle()) {
            group = p->m_collisionFilterGroup;
            mask = p->m_collisionFilterMask;
            return;
        }
        // With no proxy to read, the filter is worked out from the layer: layer 3 gives group 8. A
        // body without solids gets an empty mask and so meets nothing.
        group = Group(o->layer);
        mask = static_cast<int>(ProjectSettings::CollisionMask(o->layer));
        if (o->isBody && static_cast<const BodyRec*>(o)->solids.empty()) mask = 0;
    }

    void Build(Copy& c, const Owner* o, const btCollisionObject* src) {
        Remove(c);
        c.owner = *o;
        c.source = src;
        c.generation = o->generation;
        btCollisionShape* shape = CopyShape(src->getCollisionShape(), c.shapes);
        if (!shape) return;
        int group = 0, mask = 0;
        Filter(o, src, group, mask);
        if (const btRigidBody* b = btRigidBody::upcast(src)) {
            // Bullet keeps the inverse: 0.25 gives mass 4, and 0 stays 0, which Bullet takes as a
            // body that forces do not move.
            const float mass = b->getInvMass() > 0 ? 1.f / b->getInvMass() : 0.f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, mass > 0 ? b->getLocalInertia() : btVector3(0, 0, 0));
            info.m_startWorldTransform = b->getWorldTransform();
            info.m_friction = b->getFriction();
            info.m_restitution = b->getRestitution();
            info.m_linearDamping = b->getLinearDamping();
            info.m_angularDamping = b->getAngularDamping();
            auto* body = new btRigidBody(info);
            body->setCollisionFlags(b->getCollisionFlags());
            body->setFlags(b->getFlags());
            body->setLinearFactor(b->getLinearFactor());
            body->setAngularFactor(b->getAngularFactor());
            body->setLinearVelocity(b->getLinearVelocity());
            body->setAngularVelocity(b->getAngularVelocity());
            body->setSleepingThresholds(b->getLinearSleepingThreshold(), b->getAngularSleepingThreshold());
            // Must come before the add, whose pair search reads the owner through this pointer.
            body->setUserPointer(&c.owner);
            world->addRigidBody(body, group, mask);
            // Adding a body can overwrite its gravity with the world's, so the source's value is
            // set after it.
            body->setGravity(b->getGravity());
            // The plain setter refuses to leave the states that disable sleep or simulation;
            // forcing takes over the source's state as it is.
            body->forceActivationState(b->getActivationState());
            body->setDeactivationTime(b->getDeactivationTime());
            c.obj = body;
            c.isBody = true;
        } else {
            auto* obj = new btCollisionObject();
            obj->setCollisionShape(shape);
            obj->setCollisionFlags(src->getCollisionFlags());
            obj->setWorldTransform(src->getWorldTransform());
            obj->setInterpolationWorldTransform(src->getWorldTransform());
            obj->setFriction(src->getFriction());
            obj->setUserPointer(&c.owner);
            world->addCollisionObject(obj, group, mask);
            obj->forceActivationState(src->getActivationState());
            c.obj = obj;
        }
    }

    void Follow(const Owner* o, uint32_t id, const btCollisionObject* src) {
        Copy& c = copies[id];
        c.seen = true;
        // A new id, a replaced Bullet object or a changed generation means a full rebuild.
        // Otherwise only the pose and the filter are brought over.
        if (!c.obj || c.source != src || c.generation != o->generation) {
            Build(c, o, src);
            return;
        }
        // Bullet moves dynamic bodies itself; the game moves the rest.
        if (!(c.isBody && o->kind == Kind::Dynamic)) {
            const btTransform& t = src->getWorldTransform();
            // A shift of up to about 0.00001 units with the same rotation counts as no move, which
            // spares the bounds update.
            if (!SamePose(c.obj->getWorldTransform(), t.getOrigin(), t.getRotation())) {
                c.obj->setWorldTransform(t);
                if (!c.isBody) c.obj->setInterpolationWorldTransform(t);
                world->updateSingleAabb(c.obj);
            }
        }
        int group = 0, mask = 0;
        Filter(o, src, group, mask);
        btBroadphaseProxy* p = c.obj->getBroadphaseHandle();
        if (p && (p->m_collisionFilterGroup != group || p->m_collisionFilterMask != mask)) {
            p->m_collisionFilterGroup = group;
            p->m_collisionFilterMask = mask;
            c.owner.layer = o->layer;
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(p, &dispatcher);
            c.obj->activate(true);
        }
    }
};

PhysicsFloor::PhysicsFloor() : _impl(std::make_unique<Impl>()) {
    PhysicsWorld::Get().Sync();
    Follow();
}

// Defined here, where Impl is complete, because unique_ptr needs that to delete it.
PhysicsFloor::~PhysicsFloor() = default;

// Works by mark and sweep: all marks are cleared, each live object sets its own, and copies left
// unmarked are removed. Colliders and bodies share one map, so their ids must not overlap.
void PhysicsFloor::Follow() {
    PhysicsWorld& w = PhysicsWorld::Get();
    for (auto& [id, c] : _impl->copies) c.seen = false;
    for (ColliderRec* r : w._allColliders)
        if (r->obj) _impl->Follow(r, r->id, r->obj);
    for (BodyRec* b : w._allBodies)
        if (b->body) _impl->Follow(b, b->id, b->body);
    for (auto it = _impl->copies.begin(); it != _impl->copies.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        // Called before the erase, because dropping a Copy frees its shapes but not its Bullet
        // object.
        _impl->Remove(it->second);
        it = _impl->copies.erase(it);
    }
}

void PhysicsFloor::Step(float dt) {
    // With 0 substeps Bullet takes a single step of exactly dt, so 0.02 is one step of 0.02, and
    // carries no remainder over. A zero or negative dt does nothing.
    if (dt > 0) _impl->world->stepSimulation(dt, 0, dt);
}

int PhysicsFloor::objectCount() const { return _impl->world->getNumCollisionObjects(); }

}  // namespace engine
