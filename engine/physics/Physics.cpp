/*
 * Answers ray, sphere sweep and overlap queries on the Bullet collision world held by
 * PhysicsWorld, and passes the simulation settings straight through to it. A query first syncs the
 * world, then gives PhysicsWorld the region it will cover, runs a Bullet test with one of the
 * collector callbacks, and reads the result out of the collector. Bullet reports collision objects
 * and child indices; ColliderOf maps these to collider records, and the lists returned hold one
 * entry per collider.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <unordered_map>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::ColliderRec;
using physics_detail::Owner;
using physics_detail::PhysicsWorld;

namespace {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

constexpr float MAX_QUERY_DISTANCE = 1e5f;  // Bullet's rays lose precision beyond this

bool HitTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    // The remaining setting falls back to the world-wide default, read when the query runs.
    return PhysicsWorld::Get().queriesHitTriggers;
}

// Compares the layer mask with the object's filter group only, not with Bullet's own filter mask,
// so a query finds objects whatever they are set to collide with. Objects without an Owner are
// skipped.
bool Accept(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & static_cast<uint32_t>(mask))) return false;
    auto* o = static_cast<Owner*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!o) return false;
    return triggers || !o->trigger;
}

// Nearest hit per collider.
struct HitSet {
    std::unordered_map<ColliderRec*, RaycastHit> best;
    void Add(ColliderRec* r, const RaycastHit& h) {
        auto it = best.find(r);
        // Strictly nearer, so the first of two equal hits stays. One collider can report several
        // times, for example for several triangles of a mesh.
        if (it == best.end() || h.distance < it->second.distance) best[r] = h;
    }
    std::vector<RaycastHit> Sorted() const {
        std::vector<RaycastHit> out;
        out.reserve(best.size());
        for (auto& [r, h] : best) out.push_back(h);
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            // The map has no fixed order, so equal distances need this tie-break to give a stable
            // result.
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        });
        return out;
    }
};

// Fields without a default must be set before rayTest. With all set, hits gathers the nearest hit
// of each collider; otherwise only nearest and found are kept.
struct RayCollector : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    float length;
    int mask;
    bool triggers;
    bool all;
    RaycastHit nearest;
    bool found = false;
    HitSet hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex; -1 means there is
        // no part information.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = PhysicsWorld::Get().ColliderOf(r.m_collisionObject, child);
        // The fraction is returned unchanged, so an object with no record neither counts nor
        // shortens the ray.
        if (!rec) return m_closestHitFraction;
        RaycastHit h;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        h.normal = FromBt(n);
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        // A fraction of 0.25 on a ray of length 40 gives a distance of 10.
        h.distance = r.m_hitFraction * length;
        h.collider = rec->col;
        if (all) {
            hits.Add(rec, h);
            // Leaving the fraction alone keeps Bullet from cutting the ray short, so colliders
            // behind this one are still reported.
            return m_closestHitFraction;
        }
        if (!found || r.m_hitFraction < m_closestHitFraction) {
            // Lowering the fraction lets Bullet skip whatever lies farther than this hit.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            nearest = h;
            found = true;
        }
        return m_closestHitFraction;
    }
};

struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int mask;
    bool triggers;
    // Removes duplicates and later serves as the sweep's skip set, while order keeps the sequence
    // of first reports.
    std::unordered_map<ColliderRec*, bool> found;
    std::vector<ColliderRec*> order;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet can also report pairs that are close but still apart; only touching or
        // overlapping ones count.
        if (cp.getDistance() > 0) return 0;
        // The probe may arrive as either side, so the other object and its matching child index
        // are picked together.
        bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        ColliderRec* rec = PhysicsWorld::Get().ColliderOf(other, firstIsSelf ? index1 : index0);
        if (rec && !found.count(rec)) {
            found[rec] = true;
            order.push_back(rec);
        }
        return 0;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    btVector3 from, to;
    float length;
    int mask;
    bool triggers;
    const std::unordered_map<ColliderRec*, bool>* skip = nullptr;
    HitSet hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = PhysicsWorld::Get().ColliderOf(r.m_hitCollisionObject, child);
        // Colliders in skip were touching at the start and are added by SphereCastAll at distance
        // 0.
        if (!rec || (skip && skip->count(rec))) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        RaycastHit h;
        h.normal = FromBt(n);
        h.point = FromBt(r.m_hitPointLocal);
        h.distance = r.m_hitFraction * length;
        h.collider = rec->col;
        hits.Add(rec, h);
        return m_closestHitFraction;
    }
};

// Unit direction and clamped length of a query; false when there is nothing to cast.
bool Prepare(const Vector3& direction, float maxDistance, Vector3& dir, float& length) {
    float n = glm::length(direction);
    // Written with negations so that NaN is refused too; an infinite distance passes and is cut to
    // the maximum.
    if (!(n > 1e-12f) || !(maxDistance > 0)) return false;
    dir = direction / n;
    length = std::min(maxDistance, MAX_QUERY_DISTANCE);
    return true;
}

std::vector<RaycastHit> RayQuery(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                                 QueryTriggerInteraction q, bool all, RaycastHit* nearest, bool* found) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    Vector3 dir;
    float length;
    // Cleared before the early return, so a refused query reads as a miss. nearest is written only
    // on a hit.
    if (found) *found = false;
    if (!Prepare(direction, maxDistance, dir, length)) return {};
    RayCollector cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    w.PrepareRay(cb.from, cb.to, mask);
    cb.length = length;
    cb.mask = mask;
    cb.triggers = HitTriggers(q);
    cb.all = all;
    w.collisionWorld()->rayTest(cb.from, cb.to, cb);
    if (!all) {
        if (found) *found = cb.found;
        if (nearest && cb.found) *nearest = cb.nearest;
        return {};
    }
    return cb.hits.Sorted();
}

}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Simulate(dt); }
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }
Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }
void Physics::set_gravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }
void Physics::Reset() { PhysicsWorld::Get().Reset(); }
Physics::Stats Physics::stats() { return PhysicsWorld::Get().stats(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    bool found = false;
    RayQuery(origin, direction, maxDistance, layerMask, triggers, false, &hit, &found);
    return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return RayQuery(origin, direction, maxDistance, layerMask, triggers, true, nullptr, nullptr);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // A zero, negative or NaN radius becomes a plain ray.
    if (!(radius > 0)) return RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    Vector3 dir;
    float length;
    if (!Prepare(direction, maxDistance, dir, length)) return {};
    bool hitTriggers = HitTriggers(triggers);
    {
        // The box must cover the whole sweep: from 0 along x for 10 with radius 1, it spans -1 to
        // 11 on x and -1 to 1 on y and z.
        const Vector3 a = origin, b = origin + dir * length, r(radius);
        w.PrepareQuery(ToBt(glm::min(a, b) - r), ToBt(glm::max(a, b) + r), layerMask);
    }

    // Colliders the sphere already overlaps where it starts.
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    ContactCollector overlap;
    overlap.self = &probe;
    overlap.mask = layerMask;
    overlap.triggers = hitTriggers;
    w.collisionWorld()->contactTest(&probe, overlap);

    SweepCollector cb;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    cb.length = length;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.skip = &overlap.found;
    w.collisionWorld()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), cb.from),
                                        btTransform(btQuaternion::getIdentity(), cb.to), cb);
    // These hits have no meaningful contact point, so point is zero and the normal faces back
    // along the cast. At distance 0 they sort to the front.
    for (ColliderRec* r : overlap.order) {
        RaycastHit h;
        h.distance = 0;
        h.point = Vector3(0);
        h.normal = -dir;
        h.collider = r->col;
        cb.hits.Add(r, h);
    }
    return cb.hits.Sorted();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync();
    // The small floor makes a zero or negative radius act as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    {
        const float r = std::max(radius, 1e-4f);
        w.PrepareQuery(ToBt(center) - btVector3(r, r, r), ToBt(center) + btVector3(r, r, r), layerMask);
    }
    // The probe lives on the stack and is not added to the world, so nothing has to be removed
    // afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    ContactCollector overlap;
    overlap.self = &probe;
    overlap.mask = layerMask;
    overlap.triggers = HitTriggers(triggers);
    w.collisionWorld()->contactTest(&probe, overlap);
    // One entry per collider, in the order Bullet first reported them, not by distance.
    std::vector<Collider*> out;
    for (ColliderRec* r : overlap.order) out.push_back(r->col);
    return out;
}

}  // namespace engine
