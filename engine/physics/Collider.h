#pragma once
// Colliders. A collider with no Rigidbody on its object or a parent is static. Solid
// colliders on a body's object and its children (up to a child with its own body) form
// the body's one compound shape; its layer is the layer of the first of them (the body's
// own object first, then the children in order), so put a body's solid colliders on one
// layer, or a collider that needs another layer on its own body. Triggers stay separate
// objects that follow their transform (and so their body) and keep their own layer.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
class PhysicsWorld;
}  // namespace physics_detail

struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};  // points from the other collider towards this one
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A collision as the receiving object sees it: `collider` is the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity{0};
    Vector3 impulse{0};
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(i); }
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void set_isTrigger(bool on);
    Vector3 center() const { return _center; }
    void set_center(const Vector3& c);
    // The body this collider belongs to (nearest Rigidbody on its object or a parent).
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the physics world has it (empty before the first sync).
    bool GetWorldBounds(Vector3& min, Vector3& max) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

protected:
    Collider() = default;
    // Shape parameters changed: rebuild before the next step or query.
    void MarkShapeChanged();

private:
    friend class physics_detail::PhysicsWorld;
    bool _isTrigger = false;
    Vector3 _center{0};
    physics_detail::ColliderRec* _rec = nullptr;
};

class BoxCollider : public Collider {
public:
    Vector3 size() const { return _size; }
    void set_size(const Vector3& s);

private:
    Vector3 _size{1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return _radius; }
    void set_radius(float r);

private:
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void set_radius(float r);
    float height() const { return _height; }  // end to end, caps included
    void set_height(float h);
    int direction() const { return _direction; }  // 0 x, 1 y, 2 z
    void set_direction(int axis);

private:
    float _radius = 0.5f;
    float _height = 2.f;
    int _direction = 1;
};

// Triangle data shared by any number of mesh colliders (the unscaled tree is built once).
struct PhysicsMesh {
    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
};

// A static triangle mesh, or with `convex` set, the convex hull of its vertices. Concave
// meshes work only as solid colliders without a body or on a kinematic body; on a dynamic
// body or as a trigger the hull is used instead.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const PhysicsMesh>& sharedMesh() const { return _mesh; }
    void set_sharedMesh(std::shared_ptr<const PhysicsMesh> mesh);
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    bool convex() const { return _convex; }
    void set_convex(bool on);

private:
    std::shared_ptr<const PhysicsMesh> _mesh;
    bool _convex = false;
};

}  // namespace engine
