// Contacts: the collider pairs touching after each step, found through the narrow phase and the pair cache.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

namespace {

// How near two shapes count as touching, as Bullet's contact points do.
constexpr float TOUCH_DISTANCE = 0.02f;

// One convex part of a collision object, where it stands.
struct Part {
    const btConvexShape* shape;
    btTransform at;
    int index;  // child of a compound, or -1
};

// The object's convex parts; false when one is not convex (a triangle mesh).
bool Parts(const btCollisionObject* o, std::vector<Part>& out) {
    out.clear();
    const btCollisionShape* s = o->getCollisionShape();
    if (s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        for (int i = 0; i < c->getNumChildShapes(); ++i) {
            const btCollisionShape* child = c->getChildShape(i);
            if (!child->isConvex()) return false;
            out.push_back({static_cast<const btConvexShape*>(child), o->getWorldTransform() * c->getChildTransform(i), i});
        }
        return true;
    }
    if (!s->isConvex()) return false;
    out.push_back({static_cast<const btConvexShape*>(s), o->getWorldTransform(), -1});
    return true;
}

// Box against box when one box's core lies, seen from the other, within two of its core's
// extents (a walker on the ground, a prop on a slab): the cores' distance is then the gap
// along the third axis, which is what the general test below would find. Returns -1 when
// the boxes do not stand so, else whether they touch.
int BoxOnFace(const btBoxShape* a, const btTransform& at, const btBoxShape* b, const btTransform& bt) {
    const btVector3 ha = a->getHalfExtentsWithoutMargin();
    const btVector3 hb = b->getHalfExtentsWithoutMargin();
    const btTransform rel = at.inverseTimes(bt);  // b in a's frame
    const btMatrix3x3& r = rel.getBasis();
    const btVector3& c = rel.getOrigin();
    btVector3 e;  // half extents of b's core along a's axes
    for (int k = 0; k < 3; ++k) e[k] = btFabs(r[k][0]) * hb[0] + btFabs(r[k][1]) * hb[1] + btFabs(r[k][2]) * hb[2];
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        if (btFabs(c[i]) + e[i] > ha[i] || btFabs(c[j]) + e[j] > ha[j]) continue;
        const float gap = btFabs(c[k]) - e[k] - ha[k];  // negative: the cores overlap
        return gap < a->getMargin() + b->getMargin() + TOUCH_DISTANCE ? 1 : 0;
    }
    return -1;
}

bool Touching(const Part& x, const Part& y) {
    btVector3 mn0, mx0, mn1, mx1;
    x.shape->getAabb(x.at, mn0, mx0);
    y.shape->getAabb(y.at, mn1, mx1);
    const btVector3 pad(TOUCH_DISTANCE, TOUCH_DISTANCE, TOUCH_DISTANCE);
    if (!TestAabbAgainstAabb2(mn0 - pad, mx0 + pad, mn1, mx1)) return false;
    if (x.shape->getShapeType() == BOX_SHAPE_PROXYTYPE && y.shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        auto* bx = static_cast<const btBoxShape*>(x.shape);
        auto* by = static_cast<const btBoxShape*>(y.shape);
        int t = BoxOnFace(bx, x.at, by, y.at);
        if (t < 0) t = BoxOnFace(by, y.at, bx, x.at);
        if (t >= 0) return t == 1;
    }
    btVector3 guess = y.at.getOrigin() - x.at.getOrigin();
    if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    // Separated: the distance between the shapes' cores, their margins round them.
    if (btGjkEpaSolver2::Distance(x.shape, x.at, y.shape, y.at, guess, r))
        return r.distance < x.shape->getMargin() + y.shape->getMargin() + TOUCH_DISTANCE;
    return true;  // penetrating, or so close that the test could not tell
}

// A trigger pair has no contact response: whether the shapes overlap is all it needs, not
// the contact points and manifolds Bullet keeps for solid pairs. False when a side is not
// made of convex parts; the pair then takes Bullet's own path.
bool OverlapOnly(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1,
                 std::vector<std::pair<int, int>>& touching) {
    const Owner* a = OwnerOf(o0);
    const Owner* b = OwnerOf(o1);
    if (!a || !b || !(a->trigger || b->trigger)) return false;
    static std::vector<Part> p0, p1;
    if (!Parts(o0, p0) || !Parts(o1, p1)) return false;
    touching.clear();
    for (const Part& x : p0)
        for (const Part& y : p1)
            if (Touching(x, y)) touching.emplace_back(x.index, y.index);
    (void)pair;
    return true;
}

class PairWatcher : public btOverlappingPairCallback {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy*, btBroadphaseProxy*) override { return nullptr; }
    void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1, btDispatcher*) override {
        PhysicsWorld::Get().OnPairRemoved(p0, p1);
        return nullptr;
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy*, btDispatcher*) override {}
};

}  // namespace

std::unique_ptr<btOverlappingPairCallback> MakePairWatcher() { return std::make_unique<PairWatcher>(); }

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
    static std::vector<std::pair<int, int>> touching;
    if (OverlapOnly(pair, o0, o1, touching)) {
        if (pair.m_algorithm) {
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        PhysicsWorld::Get().OnOverlapProcessed(pair, o0, o1, touching);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    PhysicsWorld::Get().OnPairProcessed(pair, o0, o1);
}

void PhysicsWorld::OnOverlapProcessed(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1,
                                      const std::vector<std::pair<int, int>>& touching) {
    uint64_t objKey = ObjKey(pair.m_pProxy0, pair.m_pProxy1);
    size_t first = _touches.size();
    Processed p{objKey, first, 0, {}, 0, btVector3(0, 0, 0), btVector3(0, 0, 0)};
    for (const auto& [i0, i1] : touching) {
        ColliderRec* a = ColliderOf(o0, i0);
        ColliderRec* b = ColliderOf(o1, i1);
        if (!a || !b) continue;
        bool dup = false;
        for (size_t k = first; k < _touches.size(); ++k)
            if (_touches[k].a == a && _touches[k].b == b) dup = true;
        if (!dup) _touches.push_back({a, b});
    }
    p.count = _touches.size() - first;
    if (p.count == 0 && !_byObjPair.count(objKey)) return;
    _processed.push_back(p);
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
        else if (other->owner && other->owner->body) {
            Unpark(other->owner);
            other->owner->body->activate(true);
        }
    }
}

void PhysicsWorld::DropContactKey(ColliderRec* r, uint32_t slot, uint64_t key) {
    std::vector<uint64_t>& list = r->contacts;
    if (slot < list.size() && list[slot] == key) {
        list[slot] = 0;
        ++r->endedContacts;
    } else if (auto it = std::find(list.begin(), list.end(), key); it != list.end()) {
        *it = 0;
        ++r->endedContacts;
    }
    if (r->endedContacts < 8 || r->endedContacts * 2 < list.size()) return;
    // Pack, keeping the order, and tell each pair its new place.
    size_t n = 0;
    for (uint64_t k : list) {
        if (!k) continue;
        if (auto it = _contacts.find(k); it != _contacts.end()) {
            (it->second.a == r ? it->second.slotA : it->second.slotB) = static_cast<uint32_t>(n);
            list[n++] = k;
        }
    }
    list.resize(n);
    r->endedContacts = 0;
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
    DropContactKey(c.a, c.slotA, key);
    DropContactKey(c.b, c.slotB, key);
    if (c.trigger && c.triggerSlot >= 0 && static_cast<size_t>(c.triggerSlot) < _triggerContacts.size() &&
        _triggerContacts[static_cast<size_t>(c.triggerSlot)] == key) {
        const uint64_t moved = _triggerContacts.back();
        _triggerContacts[static_cast<size_t>(c.triggerSlot)] = moved;
        _triggerContacts.pop_back();
        if (moved != key)
            if (auto m = _contacts.find(moved); m != _contacts.end()) m->second.triggerSlot = c.triggerSlot;
    }
    if (!emitExit) return;
    if (c.pendingEnter >= 0 && c.pendingEnter < static_cast<int>(_events.size())) {
        // Nobody heard of it yet: it neither began nor ended for anyone.
        _events[c.pendingEnter].cancelled = true;
        return;
    }
    EmitExit(c);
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
            stored.slotA = static_cast<uint32_t>(a->contacts.size());
            a->contacts.push_back(key);
            stored.slotB = static_cast<uint32_t>(b->contacts.size());
            b->contacts.push_back(key);
            if (c.trigger) {
                stored.triggerSlot = static_cast<int>(_triggerContacts.size());
                _triggerContacts.push_back(key);
            }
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

}  // namespace engine::physics_detail
