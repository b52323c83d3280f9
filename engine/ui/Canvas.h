#pragma once
// Canvases: the roots of interface hierarchies. A screen-overlay canvas covers the screen
// (its rect is the screen divided by the scale factor, its world space is screen pixels);
// a world-space canvas is an object in the 3D scene drawn by the main camera. Screen-space
// camera canvases are treated as overlays.
//
// Each frame (headless too) the canvases bring their layout up to date; when drawn they
// batch their graphics in hierarchy order into draw lists for the renderer.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Root canvases draw in increasing order (overlay canvases over world-space ones).
    int sortingOrder = 0;
    // A nested canvas with this on draws (and takes raycasts) by its own sortingOrder inside
    // its root canvas: over the root's other graphics when higher, under them when lower.
    bool overrideSorting = false;
    // For world-space canvases: the camera that sees it (null: the main camera).
    Ref<Camera> worldCamera;
    // Pixels of a sprite per canvas unit at scale 1 (as sprites are authored).
    float referencePixelsPerUnit = 100.f;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The screen-pixel size of one canvas unit (the scaler's choice; 1 without a scaler).
    float scaleFactor() const;
    RectTransform* rectTransform() const;
    // The camera used for events on this canvas (null for overlay canvases).
    Camera* eventCamera() const;

    // Layout of every canvas, now (also run once per frame).
    static void ForceUpdateCanvases();
    // Re-sizes overlay roots after a screen or scaler change.
    static void RefreshRootCanvases();
    static const std::vector<Canvas*>& allCanvases();
    // Root canvases, enabled, in drawing order.
    static std::vector<Canvas*> RootCanvasesInOrder();

    // Batches this root canvas's graphics into `out` (vertices in the canvas's world space).
    void BuildDrawList(UIDrawList& out);
    // Calls fn on every drawn graphic in drawing order, with its effective alpha, whether
    // raycasts reach it (canvas groups) and the clip rectangle in world space (if clipped).
    struct VisitState {
        float alpha = 1.f;
        bool blocksRaycasts = true;
        bool clipped = false;
        Rect clip;
        int sortingOrder = 0;  // of the nearest canvas that sorts itself (or the root)
    };
    template <class F> void VisitGraphics(F&& fn);

    void OnEnable() override;
    void OnDisable() override;

    // Internal.
    void RefreshRoot();
    void UpdateLayout();

private:
    template <class F> void VisitNode(RectTransform* rt, VisitState state, F& fn);
    // The nested canvases under this root that sort themselves (empty: plain hierarchy order).
    void FindSortingCanvases(std::vector<std::pair<RectTransform*, int>>& out) const;
    std::vector<std::pair<RectTransform*, int>> _sorting;
    std::vector<std::pair<Graphic*, VisitState>> _sorted;
    // Applies the groups and mask of a node; false when the node's own graphics are hidden.
    static bool EnterNode(const UIParts& parts, VisitState& state);
    uint64_t _screenVersion = 0;
    float _lastScale = -1;
    uint64_t _layoutBuiltVersion = 0;
    // A tree without layout controllers needs no rebuild until its structure changes.
    bool _hasControllers = true;
    uint64_t _structureSeen = 0;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// Sets the scale factor of the canvas on its object.
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;  // constant pixel size
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;  // 0 width, 1 height
    float referencePixelsPerUnit = 100.f;
    // The factor for a screen of width x height pixels.
    float ComputeScaleFactor(float width, float height) const;
    void OnEnable() override;
    void OnDisable() override;
};

// Fades and blocks a whole sub-tree.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { RectTransform::ComponentsChanged(); }
    ~CanvasGroup() override { RectTransform::ComponentsChanged(); }
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The interface module's frame hooks (event system in the input phase, layout in the
// visibility phase, batching for the renderer). Installed on first use.
class UIModule {
public:
    static void EnsureHooked();
};

}  // namespace engine

#include "engine/ui/Graphic.h"

namespace engine {

template <class F>
void Canvas::VisitGraphics(F&& fn) {
    VisitState root;
    root.sortingOrder = sortingOrder;
    FindSortingCanvases(_sorting);
    if (_sorting.empty()) {
        VisitNode(rectTransform(), root, fn);
        return;
    }
    // Collect in hierarchy order, then draw by sorting order (stable: hierarchy order inside one).
    std::vector<std::pair<Graphic*, VisitState>> items;
    items.swap(_sorted);
    items.clear();
    auto collect = [&items](Graphic* g, const VisitState& s) { items.emplace_back(g, s); };
    VisitNode(rectTransform(), root, collect);
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.second.sortingOrder < b.second.sortingOrder; });
    for (auto& [g, s] : items) fn(g, s);
    items.swap(_sorted);
}

template <class F>
void Canvas::VisitNode(RectTransform* rt, VisitState state, F& fn) {
    if (!rt->gameObject()->activeInHierarchy()) return;
    for (const auto& [sortingRect, order] : _sorting)
        if (sortingRect == rt) state.sortingOrder = order;
    const UIParts& parts = rt->parts();
    bool show = EnterNode(parts, state);
    for (Graphic* g : parts.graphics) {
        if (!g->isActiveAndEnabled()) continue;
        if (show) {
            fn(g, state);
        } else {
            VisitState hidden = state;
            hidden.alpha = 0;
            fn(g, hidden);
        }
    }
    const auto& kids = rt->childRects();
    for (size_t i = 0; i < kids.size(); ++i) VisitNode(kids[i], state, fn);
}

}  // namespace engine
