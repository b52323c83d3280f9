/*
 * Tests boxes, rays and planes against each other for culling and visibility. A box is a centre
 * and a half size, so overlap tests compare centre distances with extents. A frustum is six
 * inward-facing planes taken from a view-projection matrix, and a box is checked against one plane
 * after another.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

// A default box is the point at the origin, so growing one from there keeps the origin inside.
void Bounds::Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
}
bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}
bool Bounds::Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(b.center - center);
    Vector3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}
Bounds Bounds::Transformed(const Matrix4x4& m) const {
    Bounds r;
    r.center = Vector3(m * Vector4(center, 1.f));
    // Extents through the absolute of the linear part.
    for (int i = 0; i < 3; ++i)
        r.extents[i] = std::abs(m[0][i]) * extents.x + std::abs(m[1][i]) * extents.y + std::abs(m[2][i]) * extents.z;
    return r;
}

// normal is set before distance, which needs it at unit length: n (0, 2, 0) and p (0, 3, 0) give
// distance -3.
Plane::Plane(const Vector3& n, const Vector3& p) : normal(Vec3::Normalized(n)), distance(-glm::dot(normal, p)) {}
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = glm::dot(normal, ray.direction);
    float num = -glm::dot(normal, ray.origin) - distance;
    if (std::abs(denom) < 1e-7f) {
        enter = 0;
        return false;
    }
    // From (0, 5, 0) straight down to the plane y = 3 this is -2 / -1 = 2.
    enter = num / denom;
    return enter > 0;
}

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    Frustum f;
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A visible point has x, y and z between -w and w in clip space, so each side is the w row
    // plus or minus another row.
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : f.planes) {
        float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
    return f;
}
bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
        Vector3 n(p);
        // r is the box's reach along n. Only a box wholly behind one plane is rejected, so one
        // just outside a frustum corner may still pass.
        float r = std::abs(n.x) * b.extents.x + std::abs(n.y) * b.extents.y + std::abs(n.z) * b.extents.z;
        if (glm::dot(n, b.center) + p.w + r < 0) return false;
    }
    return true;
}

}  // namespace engine
