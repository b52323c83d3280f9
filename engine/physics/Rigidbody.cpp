/*
 * Keeps a body's settings and start velocities in fields and hands them to the physics world,
 * which simulates the Bullet body behind _rec. Setters store the value first and push it only if a
 * record exists, so earlier settings wait in the fields. Velocities are read from the live body
 * once there is one, and from the fields before that. Forces and torques skip kinematic bodies and
 * wake dynamic ones, while the pose is read and written through the transform alone.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

namespace {
btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

Rigidbody::~Rigidbody() { PhysicsWorld::Get().OnBodyDestroyed(this); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().OnBodyEnabled(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().OnBodyDisabled(this); }
void Rigidbody::OnTransformParentChanged() { PhysicsWorld::Get().OnBodyChanged(this); }

void Rigidbody::set_mass(float m) {
    if (m <= 0) {
        Log::Warning("Rigidbody mass must be above 0; got " + std::to_string(m) + " on " + gameObject()->name());
        // A tiny positive mass keeps the division by _mass in AddForce finite.
        m = 1e-6f;
    }
    _mass = m;
    if (_rec) PhysicsWorld::Get().ApplyBodySettings(_rec);
}
void Rigidbody::set_drag(float d) {
    _drag = std::max(0.f, d);
    if (_rec) PhysicsWorld::Get().ApplyBodySettings(_rec);
}
void Rigidbody::set_angularDrag(float d) {
    _angularDrag = std::max(0.f, d);
    if (_rec) PhysicsWorld::Get().ApplyBodySettings(_rec);
}
void Rigidbody::set_useGravity(bool on) {
    _useGravity = on;
    if (_rec) PhysicsWorld::Get().ApplyBodySettings(_rec);
}
void Rigidbody::set_constraints(int c) {
    _constraints = c;
    if (_rec) PhysicsWorld::Get().ApplyBodySettings(_rec);
}
// The mask covers three bits, 16 + 32 + 64 = 112. With only FreezePositionY (4) set, on gives 116
// and off gives 4 again; off also clears rotation axes that were frozen one by one.
void Rigidbody::set_freezeRotation(bool on) { set_constraints(on ? (_constraints | FreezeRotation) : (_constraints & ~FreezeRotation)); }

void Rigidbody::set_isKinematic(bool on) {
    if (_isKinematic == on) return;
    if (btRigidBody* b = _rec ? _rec->body : nullptr; b && !_isKinematic) {
        _velocity = FromBt(b->getLinearVelocity());
        _angularVelocity = FromBt(b->getAngularVelocity());
    }
    _isKinematic = on;
    if (on) _velocity = _angularVelocity = Vector3(0);
    // The call passes only this pointer, so the new flag and velocities must be stored before it.
    PhysicsWorld::Get().OnBodyChanged(this);
}

Vector3 Rigidbody::velocity() const {
    if (_rec && _rec->body && !_isKinematic) return FromBt(_rec->body->getLinearVelocity());
    if (_rec && _rec->body) return FromBt(_rec->body->getLinearVelocity());  // kinematic: from its moves
    return _velocity;
}
void Rigidbody::set_velocity(const Vector3& v) {
    _velocity = v;
    if (_isKinematic) return;
    if (btRigidBody* b = PhysicsWorld::Get().BuiltBody(this)) {
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());  // frozen axes stay frozen
        // Bullet does not move a sleeping body, and setting a velocity does not wake it.
        b->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    if (_rec && _rec->body) return FromBt(_rec->body->getAngularVelocity());
    return _angularVelocity;
}
void Rigidbody::set_angularVelocity(const Vector3& w) {
    _angularVelocity = w;
    if (_isKinematic) return;
    if (btRigidBody* b = PhysicsWorld::Get().BuiltBody(this)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    }
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::set_position(const Vector3& p) { transform()->set_position(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::set_rotation(const Quaternion& q) { transform()->set_rotation(q); }

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (_isKinematic) return;
    btRigidBody* b = PhysicsWorld::Get().BuiltBody(this);
    if (!b) {
        // Without a body only the instant modes count, gathered in the start velocity: an impulse
        // of 10 on mass 2 adds 5. Force and Acceleration act over a step, so they leave nothing
        // here.
        if (mode == ForceMode::Impulse) _velocity += f / _mass;
        else if (mode == ForceMode::VelocityChange) _velocity += f;
        return;
    }
    switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Bullet divides a force by the mass when it integrates, so multiplying here cancels that.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * _mass)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor()); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (_isKinematic) return;
    btRigidBody* b = PhysicsWorld::Get().BuiltBody(this);
    if (!b) return;
    btVector3 v = ToBt(t);
    switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    // Inverting the world inverse inertia gives the inertia tensor, which turns an angular
    // acceleration into the torque that causes it.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * v); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor()); break;
    }
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return _rec && _rec->body && _rec->body->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    // With no record yet, or one still pending, the request is kept in a flag, and the velocities
    // are cleared so that no earlier push survives it.
    if (!_rec || _rec->pending) {
        _buildAsleep = true;
        _velocity = _angularVelocity = Vector3(0);
        return;
    }
    PhysicsWorld::Get().SleepBody(_rec);
}
void Rigidbody::WakeUp() {
    // Takes back an earlier Sleep that is still waiting for the body to be built.
    _buildAsleep = false;
    if (btRigidBody* b = PhysicsWorld::Get().BuiltBody(this)) b->activate(true);
}

}  // namespace engine
