#pragma once
// A physics body: dynamic (moved by the world, pose written back after each step) or
// kinematic (moved by its transform; writes reach the world before the next step).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
struct BodyRec;
class PhysicsWorld;
}  // namespace physics_detail

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : int {
    RigidbodyConstraints_None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void set_mass(float m);
    // Linear and angular damping per second (0 none), as the engine's drag values.
    float drag() const { return _drag; }
    void set_drag(float d);
    float angularDrag() const { return _angularDrag; }
    void set_angularDrag(float d);
    bool useGravity() const { return _useGravity; }
    void set_useGravity(bool on);
    bool isKinematic() const { return _isKinematic; }
    void set_isKinematic(bool on);
    int constraints() const { return _constraints; }
    void set_constraints(int c);
    void set_freezeRotation(bool on);

    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void set_angularVelocity(const Vector3& w);

    // The body's pose is its transform's; setting it moves the transform (a teleport for a
    // dynamic body, a move for a kinematic one at the next step).
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    void MovePosition(const Vector3& p) { set_position(p); }
    void MoveRotation(const Quaternion& q) { set_rotation(q); }

    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    // Puts the body to rest; the transform writes made before it reach the world first, so
    // that they do not wake it again. Called before the body is in the world (an object
    // being built), the body comes into the world asleep.
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    friend class physics_detail::PhysicsWorld;
    float _mass = 1.f;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = 0;
    Vector3 _velocity{0};
    Vector3 _angularVelocity{0};
    bool _buildAsleep = false;
    physics_detail::BodyRec* _rec = nullptr;
};

}  // namespace engine
