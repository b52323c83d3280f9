/*
 * Computes the axis-aligned world bounds of a mask from its RectTransform's corners.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// A rotated rect yields its larger enclosing box; without a RectTransform the result is a default
// Rect.
Rect RectMask2D::worldRect() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine
