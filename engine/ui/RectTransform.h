#pragma once
// The layout rectangle of an interface object, kept on its object next to the Transform.
//
// The Transform stays the truth for position, rotation and scale; the anchored position
// is the local position measured from the anchor reference point (the place in the
// parent's rect that the anchors and pivot pick). When the parent's rect changes, the
// child's local position follows, so that its anchored position stays what it was.
// On a screen-overlay canvas, world space is screen pixels (origin bottom left).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
struct ILayoutElement;
struct ILayoutController;
struct ILayoutIgnorer;

// The interface components of one object, found once and kept until components change.
struct UIParts {
    std::vector<Graphic*> graphics;
    std::vector<CanvasGroup*> groups;
    RectMask2D* mask = nullptr;
    std::vector<std::pair<Component*, ILayoutElement*>> elements;
    std::vector<std::pair<Component*, ILayoutController*>> controllers;
    std::vector<std::pair<Component*, ILayoutIgnorer*>> ignorers;
};

class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return _anchorMin; }
    void set_anchorMin(const Vector2& v);
    Vector2 anchorMax() const { return _anchorMax; }
    void set_anchorMax(const Vector2& v);
    Vector2 pivot() const { return _pivot; }
    void set_pivot(const Vector2& v);
    Vector2 sizeDelta() const { return _sizeDelta; }
    void set_sizeDelta(const Vector2& v);
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors (0,0)-(1,1) with zero offsets: covers the parent.
    void Stretch();
    // Corners in local / world space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 out[4]) const;
    void GetWorldCorners(Vector3 out[4]) const;

    // The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;
    // The canvas this element is drawn by (the nearest Canvas up the hierarchy), or null.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    // The object's interface components (graphics, groups, mask, layout parts).
    const UIParts& parts() const;
    // The RectTransforms of the child objects, in sibling order (children without one
    // are not part of the interface).
    const std::vector<RectTransform*>& childRects() const;
    // The RectTransform of a transform's object, or null (fast: no component search).
    static RectTransform* Of(const Transform* t);
    // Interface components were created or destroyed somewhere: cached parts are stale.
    static void ComponentsChanged();
    // Overlay canvases re-size themselves before the next rect is read.
    static void RequestRootRefresh();

    ~RectTransform() override;

    // Changes any time any rectangle or the interface hierarchy changes (layout staleness).
    static uint64_t layoutVersion();
    // Changes when interface components come or go, or objects are (de)activated.
    static uint64_t structureVersion();
    static void BumpLayoutVersion();
    // Internal: recompute after a change of the parent's rect.
    void ParentRectChanged();
    void InvalidateRect() const { _rectValid = false; }

private:
    void EnsureInit() const;
    Vector2 ComputeAnchorRef() const;
    void ApplyAnchorRef();  // moves the local position with the anchor reference
    void RectChanged();     // own rect changed: children follow
    void WriteLocalXY(const Vector2& xy);

    Vector2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _sizeDelta{100.f};
    mutable Vector2 _anchorRef{0};
    mutable Vector3 _syncedLocal{0};
    mutable bool _init = false;
    mutable bool _rectValid = false;
    mutable Rect _rect;
    mutable Ref<RectTransform> _parentRect;
    mutable uint64_t _parentVersion = 0;
    mutable Ref<Canvas> _canvas, _rootCanvas;
    mutable uint64_t _canvasVersion = 0, _rootCanvasVersion = 0;
    mutable UIParts _parts;
    mutable uint64_t _partsEpoch = 0;
    mutable size_t _partsCount = 0;
    mutable const Transform* _registered = nullptr;
    mutable std::vector<const Transform*> _childTransforms;
    mutable std::vector<RectTransform*> _childRects;
    mutable uint64_t _childEpoch = 0;
};

}  // namespace engine
