#pragma once
// Axis-aligned boxes, rays and the camera frustum test used for culling and visibility.
#include <array>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  // half the size

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) { *this = FromMinMax(mn, mx); }
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
    // The box around this box after an affine transform.
    Bounds Transformed(const Matrix4x4& m) const;
};

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Vec3::Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane n.x + d = 0 with n pointing to the inside.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    float GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const Ray& ray, float& enter) const;
};

// Six planes taken from a view-projection matrix (GL clip conventions).
struct Frustum {
    std::array<Vector4, 6> planes{};
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    bool Intersects(const Bounds& b) const;
};

}  // namespace engine
