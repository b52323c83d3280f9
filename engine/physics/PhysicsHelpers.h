#pragma once
// Internal to engine/physics: the small conversions and Bullet callbacks the world's
// files share.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

inline Owner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<Owner*>(o->getUserPointer()) : nullptr; }
inline Owner* OwnerOf(const btBroadphaseProxy* p) {
    return p ? OwnerOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Wakes a body; static objects stay asleep so that resting bodies on them cost nothing.
inline void Wake(btCollisionObject* o) {
    Owner* ow = OwnerOf(o);
    if (ow && ow->isBody) o->activate(true);
}

inline uint64_t ObjKey(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
    uint32_t a = static_cast<uint32_t>(p0->m_uniqueId), b = static_cast<uint32_t>(p1->m_uniqueId);
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

inline bool SamePose(const btTransform& x, const btVector3& p, const btQuaternion& q) {
    if ((x.getOrigin() - p).length2() > 1e-10f) return false;
    btQuaternion r = x.getRotation();
    return std::abs(std::abs(r.dot(q)) - 1.f) < 1e-6f;
}

inline int Group(int layer) { return static_cast<int>(1u << layer); }

// Drag in the engine's sense (per second, linear) to Bullet's damping fraction at the
// fixed step.
inline float Damping(float drag) {
    if (drag <= 0) return 0;
    float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
    float keep = std::max(0.f, 1.f - drag * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

// Bullet integrates every dynamic body each step, sleeping ones too (damping with a
// pow per body). A sleeping body has no velocity, so its predicted pose is its pose:
// skipping it keeps a resting city next to free. Each body in the world knows its place
// in the list of moving bodies (user index 3), so that taking one out is no search.
class RestingAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    btAlignedObjectArray<btRigidBody*>& movingBodies() { return m_nonStaticRigidBodies; }

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        Place(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        Place(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        const int i = body->getUserIndex3();
        const int last = m_nonStaticRigidBodies.size() - 1;
        if (i >= 0 && i <= last && m_nonStaticRigidBodies[i] == body) {
            // As Bullet's own removal: the last body takes the place of the removed one.
            m_nonStaticRigidBodies.swap(i, last);
            m_nonStaticRigidBodies[i]->setUserIndex3(i);
            m_nonStaticRigidBodies.pop_back();
        } else {
            m_nonStaticRigidBodies.remove(body);
        }
        body->setUserIndex3(-1);
        btCollisionWorld::removeCollisionObject(body);
    }

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

private:
    void Place(btRigidBody* body) {
        const int n = m_nonStaticRigidBodies.size();
        body->setUserIndex3(n > 0 && m_nonStaticRigidBodies[n - 1] == body ? n - 1 : -1);
    }
};

struct NeighbourCollector : btBroadphaseAabbCallback {
    std::vector<btBroadphaseProxy*> found;
    bool process(const btBroadphaseProxy* p) override {
        found.push_back(const_cast<btBroadphaseProxy*>(p));
        return true;
    }
};

// The broadphase filter by layer and body kind (PhysicsLayerFilter.cpp).
std::unique_ptr<btOverlapFilterCallback> MakeLayerFilter();
// Ends the contacts of a pair the broadphase drops (PhysicsContacts.cpp).
std::unique_ptr<btOverlappingPairCallback> MakePairWatcher();
// Narrow phase of one pair, then the world's contact bookkeeping (PhysicsContacts.cpp).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

}  // namespace engine::physics_detail
