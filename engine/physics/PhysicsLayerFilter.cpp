// Which pairs may meet: the layer matrix, body kinds, and re-filtering after a layer or matrix change.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

namespace {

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

}  // namespace

std::unique_ptr<btOverlapFilterCallback> MakeLayerFilter() { return std::make_unique<LayerFilter>(); }

bool PhysicsWorld::PairAllowed(const Owner* a, const Owner* b) {
    if (a->bodyId != 0 && a->bodyId == b->bodyId) return false;  // parts of one body
    if (a->kind == Kind::Dynamic || b->kind == Kind::Dynamic) return true;
    if (a->kind == Kind::Static && b->kind == Kind::Static) return false;
    // Kinematic against static or kinematic: only triggers report; nothing pushes.
    return a->trigger || b->trigger;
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

}  // namespace engine::physics_detail
