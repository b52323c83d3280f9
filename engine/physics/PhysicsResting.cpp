// Resting bodies: a sleeping body that touches nothing but static solids leaves the Bullet
// world for a tree of its own, so that a resting city costs no island building, pair
// filtering or activation work at each step. It comes back, the same Bullet body with the
// same state, as soon as something that can move it reaches its box: a trigger, a
// kinematic body, an awake body, a moved static solid, a query, or a call on the body.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

namespace {

// Slack around the boxes of the things that can move a resting body, on top of the
// contact distance Bullet keeps around every box.
constexpr float REACH = 0.1f;
constexpr float CONTACT_DISTANCE = 0.02f;
// Steps a body that came back stays in the world before it may rest out of it again, so
// that one next to a vorl's path is not taken out and put back at every step.
constexpr uint32_t STAY_STEPS = 25;

struct Collect : btDbvt::ICollide {
    std::vector<BodyRec*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<BodyRec*>(leaf->data)); }
};

RestingAwareWorld* Resting(btDiscreteDynamicsWorld* w) { return static_cast<RestingAwareWorld*>(w); }

btDbvtVolume BoxOf(const btRigidBody* body) {
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(body->getWorldTransform(), mn, mx);
    const btVector3 pad(CONTACT_DISTANCE, CONTACT_DISTANCE, CONTACT_DISTANCE);
    return btDbvtVolume::FromMM(mn - pad, mx + pad);
}

}  // namespace

bool PhysicsWorld::CanPark(const BodyRec* b) const {
    if (!b->body || b->parked || !b->rb || b->kind != Kind::Dynamic || b->solids.empty() || !b->triggers.empty())
        return false;
    if (b->body->getActivationState() != ISLAND_SLEEPING) return false;
    if (b->cameBackStep && _step - b->cameBackStep < STAY_STEPS) return false;
    for (const ColliderRec* r : b->solids)
        for (uint64_t k : r->contacts) {
            auto it = _contacts.find(k);
            if (it == _contacts.end()) continue;
            const Contact& c = it->second;
            const ColliderRec* other = c.a == r ? c.b : c.a;
            // Resting on the ground is fine; anything that may move or report is not.
            if (c.trigger || c.suspended || other->kind != Kind::Static || !other->obj) return false;
        }
    return true;
}

void PhysicsWorld::Park(BodyRec* b) {
    // Its contacts with static solids stay as they are; they are found again by their
    // collider pair when the body comes back.
    for (ColliderRec* r : b->solids)
        for (uint64_t k : r->contacts) {
            auto it = _contacts.find(k);
            if (it == _contacts.end() || !it->second.objKey) continue;
            auto lst = _byObjPair.find(it->second.objKey);
            if (lst != _byObjPair.end()) {
                std::erase(lst->second, k);
                if (lst->second.empty()) _byObjPair.erase(lst);
            }
            it->second.objKey = 0;
        }
    if (b->body->getBroadphaseHandle()) _world->removeRigidBody(b->body);
    b->parked = _parkedTree.insert(BoxOf(b->body), b);
    ++_parkedCount;
}

void PhysicsWorld::Unpark(BodyRec* b) {
    if (!b->parked) return;
    _parkedTree.remove(b->parked);
    b->parked = nullptr;
    --_parkedCount;
    b->cameBackStep = std::max(_step, 1u);
    if (!_world || !b->body) return;
    _world->addRigidBody(b->body, Group(b->layer), static_cast<int>(ProjectSettings::CollisionMask(b->layer)));
    btBroadphaseProxy* self = b->body->getBroadphaseHandle();
    for (ColliderRec* r : b->solids)
        for (uint64_t k : r->contacts) {
            auto it = _contacts.find(k);
            if (it == _contacts.end() || it->second.objKey || it->second.suspended) continue;
            ColliderRec* other = it->second.a == r ? it->second.b : it->second.a;
            btBroadphaseProxy* p = other->obj ? other->obj->getBroadphaseHandle() : nullptr;
            if (!self || !p) continue;
            it->second.objKey = ObjKey(self, p);
            _byObjPair[it->second.objKey].push_back(k);
        }
}

void PhysicsWorld::ParkResting() {
    auto& bodies = Resting(_world.get())->movingBodies();
    _parkScratch.clear();
    for (int i = 0; i < bodies.size(); ++i) {
        Owner* o = OwnerOf(bodies[i]);
        if (o && o->isBody && CanPark(static_cast<BodyRec*>(o))) _parkScratch.push_back(static_cast<BodyRec*>(o));
    }
    for (BodyRec* b : _parkScratch) Park(b);
}

void PhysicsWorld::UnparkNearMovers() {
    if (!_parkedCount) return;
    std::vector<BodyRec*> found;
    Collect collect;
    collect.out = &found;
    const auto& objects = _world->getCollisionObjectArray();
    const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* obj = objects[i];
        const Owner* o = OwnerOf(obj);
        if (!o) continue;
        const bool mover = o->trigger || o->kind == Kind::Kinematic || (o->kind == Kind::Dynamic && obj->isActive());
        if (!mover) continue;
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        if (!proxy || !proxy->m_collisionFilterMask) continue;
        btVector3 mn, mx;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
        btVector3 pad(REACH, REACH, REACH);
        if (const btRigidBody* body = btRigidBody::upcast(obj); body && o->kind == Kind::Dynamic)
            pad += body->getLinearVelocity().absolute() * dt;
        found.clear();
        _parkedTree.collideTV(_parkedTree.m_root, btDbvtVolume::FromMM(mn - pad, mx + pad), collect);
        for (BodyRec* b : found) {
            const int group = Group(b->layer);
            const int mask = static_cast<int>(ProjectSettings::CollisionMask(b->layer));
            if ((group & proxy->m_collisionFilterMask) && (proxy->m_collisionFilterGroup & mask) && PairAllowed(o, b))
                Unpark(b);
        }
    }
}

void PhysicsWorld::UnparkIn(const btVector3& mn, const btVector3& mx, int mask, bool wake) {
    if (!_parkedCount) return;
    std::vector<BodyRec*> found;
    Collect collect;
    collect.out = &found;
    _parkedTree.collideTV(_parkedTree.m_root, btDbvtVolume::FromMM(mn, mx), collect);
    for (BodyRec* b : found) {
        if (!(Group(b->layer) & mask) || (wake && KeepsRest(b))) continue;
        Unpark(b);
        if (wake) b->body->activate(true);
    }
}

void PhysicsWorld::UnparkAlong(const btVector3& from, const btVector3& to, int mask) {
    if (!_parkedCount) return;
    std::vector<BodyRec*> found;
    Collect collect;
    collect.out = &found;
    btDbvt::rayTest(_parkedTree.m_root, from, to, collect);
    for (BodyRec* b : found)
        if (Group(b->layer) & mask) Unpark(b);
}

}  // namespace engine::physics_detail
