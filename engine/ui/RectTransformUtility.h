#pragma once
// Conversions between screen points and interface rects. `cam` is the canvas's event
// camera: null for overlay canvases, whose world space is screen pixels.
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

namespace RectTransformUtility {
// The point of the rect's plane under a screen point, in the rect's local space.
bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint, Camera* cam,
                                        Vector2& localPoint);
bool ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screenPoint, Camera* cam,
                                        Vector3& worldPoint);
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint, Camera* cam = nullptr);
Vector2 WorldToScreenPoint(Camera* cam, const Vector3& worldPoint);
// The screen centre of an interface object (for input scripts that tap named buttons).
Vector2 ScreenCenter(RectTransform* rect);
}  // namespace RectTransformUtility

}  // namespace engine
