// Resting bodies: a sleeping body that touches nothing but static solids leaves the Bullet
// world for a tree of its own, so that a resting city costs no island building, pair
// filtering or activation work at each step. It comes back, the same Bullet body with the
// same state, as soon as something that can move it reaches its box: a trigger, a
// kinematic body, an awake body, a moved static solid, a query, or a call on the body.
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAabbUtil2.h>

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
// How much wider than its reach the box is in which a mover that found no resting body
// stops looking, until it leaves that box (a walker crosses it in a second or more).
constexpr float CLEAR_MARGIN = 2.f;

struct Collect : btDbvt::ICollide {
    std::vector<BodyRec*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<BodyRec*>(leaf->data)); }
};

RestingAwareWorld* Resting(btDiscreteDynamicsWorld* w) { return static_cast<RestingAwareWorld*>(w); }

bool Inside(const btVector3& mn, const btVector3& mx, const btVector3& outerMin, const btVector3& outerMax) {
    return mn.x() >= outerMin.x() && mn.y() >= outerMin.y() && mn.z() >= outerMin.z() && mx.x() <= outerMax.x() &&
           mx.y() <= outerMax.y() && mx.z() <= outerMax.z();
}

btDbvtVolume BoxOf(const btRigidBody* body) {
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(body->getWorldTransform(), mn, mx);
    const btVector3 pad(CONTACT_DISTANCE, CONTACT_DISTANCE, CONTACT_DISTANCE);
    return btDbvtVolume::FromMM(mn - pad, mx + pad);
}

}  // namespace

bool PhysicsWorld::CanPark(const BodyRec* b, std::vector<BodyRec*>& neighbours) const {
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
            // Resting on the ground is fine, and on other bodies of a pile that rests as a
            // whole; anything that may move or report is not.
            if (c.trigger || c.suspended) return false;
            if (other->kind == Kind::Static && other->obj) continue;
            BodyRec* ob = other->owner;
            if (other->kind == Kind::Dynamic && !other->obj && ob && ob != b && ob->kind == Kind::Dynamic && ob->body) {
                neighbours.push_back(ob);
                continue;
            }
            return false;
        }
    return true;
}

void PhysicsWorld::Park(BodyRec* b) {
    b->nearKnown = false;  // not kept up while out of the world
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

void PhysicsWorld::Unpark(BodyRec* first) {
    if (!first->parked) return;
    // A pile rested as a whole and comes back as a whole: its bodies touch each other.
    std::vector<BodyRec*> pending{first}, back;
    while (!pending.empty()) {
        BodyRec* b = pending.back();
        pending.pop_back();
        if (!b->parked) continue;
        _parkedTree.remove(b->parked);
        b->parked = nullptr;
        --_parkedCount;
        b->nearKnown = false;
        b->cameBackStep = std::max(_step, 1u);
        if (!_world || !b->body) continue;
        _world->addRigidBody(b->body, Group(b->layer), static_cast<int>(ProjectSettings::CollisionMask(b->layer)));
        back.push_back(b);
        for (ColliderRec* r : b->solids)
            for (uint64_t k : r->contacts) {
                auto it = _contacts.find(k);
                if (it == _contacts.end()) continue;
                ColliderRec* other = it->second.a == r ? it->second.b : it->second.a;
                if (other->owner && other->owner != b && other->owner->parked) pending.push_back(other->owner);
            }
    }
    // Its pairs are found again through the objects now in the world.
    for (BodyRec* b : back) {
        btBroadphaseProxy* self = b->body->getBroadphaseHandle();
        if (!self) continue;
        for (ColliderRec* r : b->solids)
            for (uint64_t k : r->contacts) {
                auto it = _contacts.find(k);
                if (it == _contacts.end() || it->second.objKey || it->second.suspended) continue;
                ColliderRec* other = it->second.a == r ? it->second.b : it->second.a;
                btBroadphaseProxy* p = nullptr;
                if (other->obj) p = other->obj->getBroadphaseHandle();
                else if (other->owner && other->owner->body && !other->owner->parked)
                    p = other->owner->body->getBroadphaseHandle();
                if (!p) continue;
                it->second.objKey = ObjKey(self, p);
                _byObjPair[it->second.objKey].push_back(k);
            }
    }
}

void PhysicsWorld::ParkResting() {
    auto& bodies = Resting(_world.get())->movingBodies();
    _parkScratch.clear();
    // The bodies that may rest, each with the bodies it touches; a pile rests only when
    // every body of it may.
    ++_parkRound;
    _parkNeighbours.clear();
    _parkRanges.clear();
    for (int i = 0; i < bodies.size(); ++i) {
        Owner* o = OwnerOf(bodies[i]);
        if (!o || !o->isBody) continue;
        auto* b = static_cast<BodyRec*>(o);
        const size_t first = _parkNeighbours.size();
        if (!CanPark(b, _parkNeighbours)) {
            _parkNeighbours.resize(first);
            continue;
        }
        b->parkRound = _parkRound;
        _parkScratch.push_back(b);
        _parkRanges.emplace_back(first, _parkNeighbours.size());
    }
    for (bool changed = !_parkNeighbours.empty(); changed;) {
        changed = false;
        for (size_t i = 0; i < _parkScratch.size(); ++i) {
            BodyRec* b = _parkScratch[i];
            if (b->parkRound != _parkRound) continue;
            for (size_t n = _parkRanges[i].first; n < _parkRanges[i].second; ++n) {
                const BodyRec* nb = _parkNeighbours[n];
                if (nb->parked || nb->parkRound == _parkRound) continue;
                b->parkRound = 0;  // touches a body that stays: stays too
                changed = true;
                break;
            }
        }
    }
    std::erase_if(_parkScratch, [&](const BodyRec* b) { return b->parkRound != _parkRound; });
    if (_parkScratch.empty()) return;
    _parkedBoxes.clear();
    for (BodyRec* b : _parkScratch) {
        Park(b);
        _parkedBoxes.push_back(b->parked->volume);
    }
    ForgetClearAround(_parkedBoxes);
}

void PhysicsWorld::UnparkNearMovers() {
    if (!_parkedCount) return;
    std::vector<BodyRec*>& found = _unparkScratch;
    Collect collect;
    const float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
    auto reach = [&](const btCollisionObject* obj, const Owner* o) {
        const bool mover = o->trigger || o->kind == Kind::Kinematic || (o->kind == Kind::Dynamic && obj->isActive());
        if (!mover) return;
        const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
        if (!proxy || !proxy->m_collisionFilterMask) return;
        btVector3 mn, mx;
        obj->getCollisionShape()->getAabb(obj->getWorldTransform(), mn, mx);
        btVector3 pad(REACH, REACH, REACH);
        if (const btRigidBody* body = btRigidBody::upcast(obj); body && o->kind == Kind::Dynamic)
            pad += body->getLinearVelocity().absolute() * dt;
        mn -= pad;
        mx += pad;
        auto* self = const_cast<Owner*>(o);
        if (!self->nearKnown || !Inside(mn, mx, self->nearMin, self->nearMax)) {
            const btVector3 wide(CLEAR_MARGIN, CLEAR_MARGIN, CLEAR_MARGIN);
            self->nearMin = mn - wide;
            self->nearMax = mx + wide;
            self->near.clear();
            collect.out = &self->near;
            _parkedTree.collideTV(_parkedTree.m_root, btDbvtVolume::FromMM(self->nearMin, self->nearMax), collect);
            self->nearKnown = true;
        }
        if (self->near.empty()) return;
        const btDbvtVolume reachBox = btDbvtVolume::FromMM(mn, mx);
        found.assign(self->near.begin(), self->near.end());  // Unpark may make it look again
        for (BodyRec* b : found) {
            if (!b->parked || !Intersect(b->parked->volume, reachBox)) continue;
            const int group = Group(b->layer);
            const int mask = static_cast<int>(ProjectSettings::CollisionMask(b->layer));
            if ((group & proxy->m_collisionFilterMask) && (proxy->m_collisionFilterGroup & mask) && PairAllowed(o, b))
                Unpark(b);
        }
    };
    // Only what can move or report: bodies in the world and standalone triggers or body
    // parts, never the static solids (a body that comes back lands at the end of the list
    // and is not looked at again in this pass: it is asleep and cannot move anything).
    auto& bodies = Resting(_world.get())->movingBodies();
    for (int i = 0, n = bodies.size(); i < n && _parkedCount; ++i)
        if (const Owner* o = OwnerOf(bodies[i])) reach(bodies[i], o);
    for (size_t i = 0; i < _movingStandalones.size() && _parkedCount; ++i) {
        ColliderRec* r = _movingStandalones[i];
        if (r->obj) reach(r->obj, r);
    }
}

void PhysicsWorld::ForgetClearAround(const std::vector<btDbvtVolume>& boxes) {
    auto forget = [&](Owner* o) {
        if (!o->nearKnown) return;
        for (const btDbvtVolume& box : boxes)
            if (TestAabbAgainstAabb2(box.Mins(), box.Maxs(), o->nearMin, o->nearMax)) {
                o->nearKnown = false;
                return;
            }
    };
    if (_world) {
        auto& bodies = Resting(_world.get())->movingBodies();
        for (int i = 0; i < bodies.size(); ++i)
            if (Owner* o = OwnerOf(bodies[i])) forget(o);
    }
    for (ColliderRec* r : _movingStandalones) forget(r);
}

void PhysicsWorld::ForgetNear(const BodyRec* b) {
    auto forget = [&](Owner* o) {
        if (!o->nearKnown || std::find(o->near.begin(), o->near.end(), b) == o->near.end()) return;
        o->nearKnown = false;
        o->near.clear();
    };
    // Only what is in the world keeps what it found; anything else looks afresh when it
    // comes back (its record is rebuilt or unparked).
    if (_world) {
        auto& bodies = Resting(_world.get())->movingBodies();
        for (int i = 0; i < bodies.size(); ++i)
            if (Owner* o = OwnerOf(bodies[i])) forget(o);
    }
    for (ColliderRec* r : _movingStandalones) forget(r);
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
