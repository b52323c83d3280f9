/*
 * Passes each change to a collider on to the one PhysicsWorld, which keeps the shapes. Setters
 * store the new value and call MarkShapeChanged, while the enable, disable, layer and parent
 * events call the world directly. A setter given the value it already has returns early, so
 * repeated assignments cost no rebuild; the mesh setter has no such check and marks the shape
 * changed on each call.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::PhysicsWorld;

// Runs after the derived part is gone, so the world can use only what Collider itself holds.
Collider::~Collider() { PhysicsWorld::Get().OnColliderDestroyed(this); }

void Collider::set_isTrigger(bool on) {
    if (_isTrigger == on) return;
    _isTrigger = on;
    MarkShapeChanged();
}
void Collider::set_center(const Vector3& c) {
    if (_center == c) return;
    _center = c;
    MarkShapeChanged();
}
void Collider::MarkShapeChanged() { PhysicsWorld::Get().OnColliderChanged(this); }

// Starts at the collider's own object and walks up, passing over a body that is about to be
// destroyed, so a body further up can take over.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && !rb->destroyPending()) return rb;
    return nullptr;
}

bool Collider::GetWorldBounds(Vector3& min, Vector3& max) const { return PhysicsWorld::Get().ColliderBounds(this, min, max); }

void Collider::OnEnable() { PhysicsWorld::Get().OnColliderEnabled(this); }
void Collider::OnDisable() { PhysicsWorld::Get().OnColliderDisabled(this); }
void Collider::OnLayerChanged() { PhysicsWorld::Get().OnColliderLayerChanged(this); }
void Collider::OnTransformParentChanged() { PhysicsWorld::Get().OnColliderChanged(this); }

void BoxCollider::set_size(const Vector3& s) {
    if (_size == s) return;
    _size = s;
    MarkShapeChanged();
}
void SphereCollider::set_radius(float r) {
    if (_radius == r) return;
    _radius = r;
    MarkShapeChanged();
}
void CapsuleCollider::set_radius(float r) {
    if (_radius == r) return;
    _radius = r;
    MarkShapeChanged();
}
void CapsuleCollider::set_height(float h) {
    if (_height == h) return;
    _height = h;
    MarkShapeChanged();
}
void CapsuleCollider::set_direction(int axis) {
    if (_direction == axis) return;
    _direction = axis;
    MarkShapeChanged();
}

void MeshCollider::set_sharedMesh(std::shared_ptr<const PhysicsMesh> mesh) {
    // A count of 7 is cut to 6. The copy is needed because the mesh is const and other colliders
    // may share it.
    if (mesh && mesh->indices.size() % 3 != 0) {
        Log::Error("MeshCollider on " + gameObject()->name() + ": index count is not a multiple of 3; extra indices ignored");
        auto copy = std::make_shared<PhysicsMesh>(*mesh);
        copy->indices.resize(copy->indices.size() / 3 * 3);
        mesh = copy;
    }
    if (mesh) {
        int n = static_cast<int>(mesh->vertices.size());
        // One bad index drops the whole mesh, and the collider is left with none. With 4 vertices,
        // 3 passes and 4 does not.
        for (int i : mesh->indices)
            if (i < 0 || i >= n) {
                Log::Error("MeshCollider on " + gameObject()->name() + ": an index is outside the vertex list; mesh ignored");
                mesh.reset();
                break;
            }
    }
    _mesh = std::move(mesh);
    MarkShapeChanged();
}
void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    auto m = std::make_shared<PhysicsMesh>();
    m->vertices = std::move(vertices);
    m->indices = std::move(indices);
    set_sharedMesh(std::move(m));
}
void MeshCollider::set_convex(bool on) {
    if (_convex == on) return;
    _convex = on;
    MarkShapeChanged();
}

}  // namespace engine
