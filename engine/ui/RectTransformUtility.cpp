/*
 * Casts a ray through a screen point onto a rect's plane, and projects world points back to the
 * screen. The containment test builds on the local-space conversion, which builds on the
 * world-space one, so a ray that misses makes all of them return false. With a null camera, world
 * x and y are taken as screen pixels in both directions.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screen, Camera* cam, Vector3& world) {
    world = Vector3(0);
    if (!rect) return false;
    // Without a camera the ray runs straight along +z through the pixel, so the hit keeps the
    // screen x and y whatever the rect's depth or tilt.
    Ray ray = cam ? cam->ScreenPointToRay({screen.x, screen.y, 0}) : Ray({screen.x, screen.y, -100000.f}, {0, 0, 1});
    Transform* t = rect->transform();
    Plane plane(t->rotation() * Vec3::back, t->position());
    float enter = 0;
    float denom = glm::dot(plane.normal, ray.direction);
    // A rect seen edge-on has no single hit point, and the division below would blow up; world
    // stays zero.
    if (std::abs(denom) < 1e-7f) return false;
    enter = (-glm::dot(plane.normal, ray.origin) - plane.distance) / denom;
    world = ray.GetPoint(enter);
    return true;
}

bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screen, Camera* cam, Vector2& local) {
    Vector3 w;
    local = Vector2(0);
    if (!ScreenPointToWorldPointInRectangle(rect, screen, cam, w)) return false;
    local = Vector2(rect->transform()->InverseTransformPoint(w));
    return true;
}

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screen, Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, cam, local)) return false;
    Rect r = rect->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 WorldToScreenPoint(Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 ScreenCenter(RectTransform* rect) {
    if (!rect) return Vector2(0);
    Canvas* c = rect->canvas();
    Camera* cam = c ? c->eventCamera() : nullptr;
    Rect r = rect->rect();
    Vector3 centre = rect->transform()->TransformPoint({r.center().x, r.center().y, 0});
    return WorldToScreenPoint(cam, centre);
}

}  // namespace engine::RectTransformUtility
