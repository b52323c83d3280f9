// Collider shapes: Bullet shapes from the components, the shared triangle trees of mesh colliders, world bounds.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

// Triangle data of one shared mesh and its unscaled tree, used by every collider of that mesh.
struct MeshShapeData {
    // Members are destroyed in reverse order: the tree, then the array it reads, then the mesh
    // whose vectors the array points into. Keep this order.
    std::shared_ptr<const PhysicsMesh> mesh;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

namespace {

std::shared_ptr<MeshShapeData> MeshData(const std::shared_ptr<const PhysicsMesh>& mesh) {
    // Entries are weak, so a tree lives only as long as some holder, such as a collider's r->mesh,
    // keeps it. If a new mesh gets the address of a dead one, lock fails and the entry is
    // overwritten.
    static std::unordered_map<const PhysicsMesh*, std::weak_ptr<MeshShapeData>> cache;
    auto it = cache.find(mesh.get());
    if (it != cache.end())
        if (auto d = it->second.lock(); d && d->mesh == mesh) return d;
    auto d = std::make_shared<MeshShapeData>();
    d->mesh = mesh;
    // Whole triangles only: 8 indices give 2 and the last two are ignored.
    int triangles = static_cast<int>(mesh->indices.size() / 3);
    // Bullet keeps these pointers and does not copy the data. The vertex list must not be empty,
    // which CreateShape checks beforehand.
    d->array = std::make_unique<btTriangleIndexVertexArray>(
        triangles, const_cast<int*>(mesh->indices.data()), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices[0].x),
        static_cast<int>(sizeof(Vector3)));
    d->bvh = std::make_unique<btBvhTriangleMeshShape>(d->array.get(), true, true);
    cache[mesh.get()] = d;
    // Expired entries are swept only above 64; live ones stay, so the cache can grow past that.
    if (cache.size() > 64)
        std::erase_if(cache, [](auto& e) { return e.second.expired(); });
    return d;
}

}  // namespace

// The shape is deleted before the mesh data is let go, since a scaled mesh shape refers to the
// tree in it.
void PhysicsWorld::FreeShape(ColliderRec* r) {
    delete r->shape;
    r->shape = nullptr;
    r->mesh.reset();
}

btCollisionShape* PhysicsWorld::CreateShape(ColliderRec* r, const Vector3& scale, bool needConvex) {
    Collider* c = r->col;
    // Box, sphere and capsule use the size of the scale without its sign; the mesh branches take
    // the signed scale, so a mirrored mesh stays mirrored.
    Vector3 s = glm::abs(scale);
    const float tiny = 1e-4f;
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
        // Bullet wants half extents: size 2 at scale -3 gives 3, and a flat side is raised to
        // 1e-4.
        Vector3 h = glm::max(glm::abs(box->size()) * s * 0.5f, Vector3(tiny));
        return new btBoxShape(ToBt(h));
    }
    if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        float k = std::max({s.x, s.y, s.z});
        return new btSphereShape(std::max(std::abs(sph->radius()) * k, tiny));
    }
    if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        int axis = std::clamp(cap->direction(), 0, 2);
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float radius = std::max(std::abs(cap->radius()) * across, tiny);
        // The component's height includes both caps, Bullet's only the part between them. Height 2
        // with radius 0.5 leaves 1; height 1 leaves 0 and becomes a sphere.
        float cyl = std::abs(cap->height()) * along - 2 * radius;
        if (cyl <= tiny) return new btSphereShape(radius);
        if (axis == 0) return new btCapsuleShapeX(radius, cyl);
        if (axis == 2) return new btCapsuleShapeZ(radius, cyl);
        return new btCapsuleShape(radius, cyl);
    }
    if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
        const auto& mesh = mc->sharedMesh();
        if (!mesh || mesh->vertices.empty()) return nullptr;
        bool concave = !mc->convex() && mesh->indices.size() >= 3;
        if (concave && needConvex) {
            if (!r->warnedConcave)
                Log::Warning("MeshCollider on " + c->gameObject()->name() +
                             " is concave but is a trigger or on a dynamic body; using its convex hull");
            // The flag stays on the record, so later rebuilds do not repeat the warning.
            r->warnedConcave = true;
            concave = false;
        }
        if (concave) {
            r->mesh = MeshData(mesh);
            return new btScaledBvhTriangleMeshShape(r->mesh->bvh.get(), ToBt(scale));
        }
        auto* hull = new btConvexHullShape();
        // Passing false puts off the box update, which recalcLocalAabb then does once for all
        // points.
        for (const Vector3& v : mesh->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        if (mesh->vertices.size() > 32) hull->optimizeConvexHull();
        hull->setMargin(0.01f);
        return hull;
    }
    return nullptr;
}

// Bounds come from the pose last given to Bullet, so a move still waiting for a sync is not in
// them. On false, mn and mx are left untouched.
bool PhysicsWorld::ColliderBounds(const Collider* c, Vector3& mn, Vector3& mx) {
    ColliderRec* r = c->_rec;
    if (!r || !r->live) return false;
    btVector3 a, b;
    if (r->obj) {
        r->obj->getCollisionShape()->getAabb(r->obj->getWorldTransform(), a, b);
    } else if (r->inCompound && r->owner && r->owner->body) {
        btTransform t = r->owner->body->getWorldTransform();
        // Without a compound the shape sits directly at the body's pose and has no local offset to
        // add.
        if (r->owner->compound) t = t * ChildLocal(r, r->owner);
        r->shape->getAabb(t, a, b);
    } else {
        return false;
    }
    mn = FromBt(a);
    mx = FromBt(b);
    return true;
}

}  // namespace engine::physics_detail
