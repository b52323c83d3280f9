/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Projection times view takes a world point to clip space, and its inverse turns a viewport point
 * into a ray. Screen conversions only scale by the pixel size and go through the viewport
 * versions. The z of a point is measured along the camera's forward axis, not taken from the depth
 * buffer range, so both directions agree on it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
std::vector<Camera*>& List() {
    static auto* v = new std::vector<Camera*>();
    return *v;
}
}  // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : List()) {
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}
// This is the live list in order of enabling; enabling or disabling a camera while looping over it
// invalidates the iterators.
const std::vector<Camera*>& Camera::allCameras() { return List(); }

void Camera::OnEnable() {
    RenderModule::EnsureHooked();
    List().push_back(this);
}
void Camera::OnDisable() { std::erase(List(), this); }

float Camera::aspect() const { return float(Screen::width()) / float(std::max(1, Screen::height())); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Camera-to-world without scale, then flip z: the renderer's view looks down -z.
    Transform* t = transform();
    Matrix4x4 camToWorld = glm::translate(Matrix4x4(1), t->position()) * glm::mat4_cast(t->rotation());
    Matrix4x4 flip = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
    return flip * glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    // Near stays above zero and far is pushed past it, because the projection divides by both
    // near-dependent terms and their difference: near 0.3 with far 0.1 gives far 0.301.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        return glm::ortho(-w, w, -h, h, n, f);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 clip = viewProjectionMatrix() * Vector4(world, 1.f);
    float depthAlong = glm::dot(world - transform()->position(), transform()->forward());
    // A point in the camera's own plane has no projection, so it gets the viewport centre instead
    // of a division by almost zero.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthAlong};
    Vector3 ndc = Vector3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depthAlong};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Ray r = ViewportPointToRay(v);
    // The ray starts on the near plane; z is measured from the camera along forward.
    Vector3 fwd = transform()->forward();
    float along = glm::dot(r.direction, fwd);
    Vector3 camPos = transform()->position();
    // The orthographic ray runs parallel to forward from the near plane, so only the rest is
    // added: near 0.3 and z 10 move it by 9.7.
    if (orthographic) return r.origin + fwd * (v.z - glm::dot(r.origin - camPos, fwd));
    if (along <= 1e-6f) return r.origin;
    // A slanted ray needs more length to reach the same depth: z 10 with along 0.8 goes 12.5 units
    // from the camera.
    return camPos + r.direction * (v.z / along);
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Matrix4x4 inv = glm::inverse(viewProjectionMatrix());
    float x = v.x * 2.f - 1.f, y = v.y * 2.f - 1.f;
    // NDC z is -1 on the near plane and 1 on the far plane; the ray joins the two unprojected
    // points.
    Vector4 a = inv * Vector4(x, y, -1.f, 1.f);
    Vector4 b = inv * Vector4(x, y, 1.f, 1.f);
    Vector3 pa = Vector3(a) / a.w, pb = Vector3(b) / b.w;
    return Ray(pa, pb - pa);
}
Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
