/*
 * Keeps UI rects in step with their parents. A rect follows from the parent's size, the anchors,
 * the pivot and the size delta, and is cached; the transform's local position is an anchor
 * reference point plus the anchored position. Setters change a field, move the reference point
 * where needed and call RectChanged, which works down through the children. Parent, canvas, child
 * and component lookups are cached against global counters, so a structural change must bump the
 * matching counter.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"

#include <unordered_map>

namespace engine {
namespace {
uint64_t g_layoutVersion = 1;
// Validates the cached parent and canvas pointers.
uint64_t g_hierarchyVersion = 1;
// The Screen version for which root canvases were last refreshed.
uint64_t g_screenSeen = 0;
// Validates the lists cached by parts() and childRects().
uint64_t g_partsEpoch = 1;
uint64_t g_activations = 0;
std::unordered_map<const Transform*, RectTransform*>& Registry() {
    // Allocated once and not freed, so a RectTransform destroyed during program exit can still
    // erase its entry.
    static auto* m = new std::unordered_map<const Transform*, RectTransform*>();
    return *m;
}
}  // namespace

// Makes the next rect() see a different screen version and refresh the root canvases, provided
// that version is not 0.
void RectTransform::RequestRootRefresh() { g_screenSeen = 0; }

// Invalidates the cached lists and pointers of all rects, not just those of one object.
void RectTransform::ComponentsChanged() {
    ++g_partsEpoch;
    ++g_hierarchyVersion;
    ++g_layoutVersion;
}

RectTransform::~RectTransform() {
    // Erases by the stored key, so destruction does not need to ask for transform().
    if (_registered) Registry().erase(_registered);
    ComponentsChanged();
}

// Hits are remembered but misses are not, so a RectTransform added later is still found.
RectTransform* RectTransform::Of(const Transform* t) {
    if (!t) return nullptr;
    auto& reg = Registry();
    if (auto it = reg.find(t); it != reg.end()) return it->second;
    RectTransform* rt = t->gameObject()->GetComponent<RectTransform>();
    if (rt) {
        reg[t] = rt;
        rt->_registered = t;
    }
    return rt;
}

const std::vector<RectTransform*>& RectTransform::childRects() const {
    const auto& kids = transform()->children();
    // The children are also compared one by one, which catches reordering and replacement that no
    // counter has recorded.
    bool valid = _childEpoch == g_partsEpoch && _childTransforms.size() == kids.size();
    for (size_t i = 0; valid && i < kids.size(); ++i) valid = _childTransforms[i] == kids[i];
    if (!valid) {
        _childTransforms.assign(kids.begin(), kids.end());
        _childRects.clear();
        for (Transform* k : kids)
            if (RectTransform* rt = Of(k)) _childRects.push_back(rt);
        _childEpoch = g_partsEpoch;
    }
    return _childRects;
}

const UIParts& RectTransform::parts() const {
    const auto& comps = gameObject()->components();
    // The count catches an added or removed component even when the epoch has not moved.
    if (_partsEpoch == g_partsEpoch && _partsCount == comps.size()) return _parts;
    _parts = UIParts();
    for (const auto& c : comps) {
        Component* comp = c.get();
        if (auto* g = dynamic_cast<Graphic*>(comp)) _parts.graphics.push_back(g);
        if (auto* g = dynamic_cast<CanvasGroup*>(comp)) _parts.groups.push_back(g);
        // The first mask on the object wins; a Mask matches too, as it derives from RectMask2D.
        if (auto* m = dynamic_cast<RectMask2D*>(comp); m && !_parts.mask) _parts.mask = m;
        // The tests are independent, so a layout group lands in both elements and controllers. The
        // Component pointer is stored alongside because the interfaces cannot tell whether they
        // are enabled.
        if (auto* e = dynamic_cast<ILayoutElement*>(comp)) _parts.elements.emplace_back(comp, e);
        if (auto* k = dynamic_cast<ILayoutController*>(comp)) _parts.controllers.emplace_back(comp, k);
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(comp)) _parts.ignorers.emplace_back(comp, i);
    }
    _partsEpoch = g_partsEpoch;
    _partsCount = comps.size();
    return _parts;
}

uint64_t RectTransform::layoutVersion() { return g_layoutVersion; }
// Both counters only grow, so the sum changes when either one does.
uint64_t RectTransform::structureVersion() { return g_partsEpoch + g_activations; }
void RectTransform::BumpLayoutVersion() { ++g_layoutVersion; }

void RectTransform::EnsureInit() const {
    if (_init) return;
    // Set first, so a call that comes back here during the setup returns at once.
    _init = true;
    ++g_hierarchyVersion;
    if (!_registered) {
        Registry()[transform()] = const_cast<RectTransform*>(this);
        _registered = transform();
    }
    ++g_layoutVersion;
    // A new interface object sits on its anchors (anchored position 0).
    auto* self = const_cast<RectTransform*>(this);
    self->_anchorRef = ComputeAnchorRef();
    Vector3 lp = transform()->localPosition();
    lp.x = _anchorRef.x;
    lp.y = _anchorRef.y;
    transform()->set_localPosition(lp);
    // Remembers the position this class last wrote, which OnTransformParentChanged compares with
    // the current one.
    _syncedLocal = lp;
}

void RectTransform::Awake() { EnsureInit(); }
void RectTransform::OnEnable() {
    ++g_layoutVersion;
    ++g_activations;
}
void RectTransform::OnDisable() {
    ++g_layoutVersion;
    ++g_activations;
}

RectTransform* RectTransform::parentRect() const {
    if (_parentVersion != g_hierarchyVersion) {
        _parentRect = RectTransform::Of(transform()->parent());
        _parentVersion = g_hierarchyVersion;
    }
    return _parentRect.get();
}

Canvas* RectTransform::canvas() const {
    // A missing canvas is searched for again on each call, while a found one is kept until the
    // hierarchy version changes.
    if (_canvasVersion != g_hierarchyVersion || !_canvas) {
        Canvas* found = nullptr;
        for (Transform* t = transform(); t && !found; t = t->parent()) found = t->gameObject()->GetComponent<Canvas>();
        _canvas = found;
        _canvasVersion = g_hierarchyVersion;
    }
    return _canvas.get();
}

Canvas* RectTransform::rootCanvas() const {
    if (_rootCanvasVersion != g_hierarchyVersion || !_rootCanvas) {
        Canvas* c = canvas();
        _rootCanvas = c ? c->rootCanvas() : nullptr;
        _rootCanvasVersion = g_hierarchyVersion;
    }
    return _rootCanvas.get();
}

// The point in the parent's local space from which the anchored position is measured. For a parent
// 200 by 100 with its pivot at the centre, both anchors at (1, 1) give (-100, -50) + (200, 100) =
// (100, 50). Without a parent rect it is zero.
Vector2 RectTransform::ComputeAnchorRef() const {
    RectTransform* p = parentRect();
    if (!p) return Vector2(0);
    Rect pr = p->rect();
    Vector2 a = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
    return pr.min() + pr.size() * a;
}

Rect RectTransform::rect() const {
    // Checked before the cached rect, since a refresh can change it. The version is stored before
    // the refresh so that a nested rect() does not start another.
    if (Screen::version() != g_screenSeen) {
        g_screenSeen = Screen::version();
        Canvas::RefreshRootCanvases();
    }
    if (_rectValid) return _rect;
    EnsureInit();
    RectTransform* p = parentRect();
    Vector2 parentSize = p ? p->rect().size() : Vector2(0);
    // A parent width of 400 with anchors 0 to 1 and a delta of -20 gives 380; with pivot 0.5 the
    // rect starts at x = -190.
    Vector2 size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
    _rect = Rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
    _rectValid = true;
    return _rect;
}

void RectTransform::WriteLocalXY(const Vector2& xy) {
    Vector3 lp = transform()->localPosition();
    if (lp.x == xy.x && lp.y == xy.y) {
        _syncedLocal = lp;
        return;
    }
    lp.x = xy.x;
    lp.y = xy.y;
    transform()->set_localPosition(lp);
    _syncedLocal = lp;  // a move changes no size: the layout stays valid
}

// Moves the transform with its reference point and keeps the anchored position: from reference 100
// and local 130, a new reference of 150 gives local 180.
void RectTransform::ApplyAnchorRef() {
    Vector2 ref = ComputeAnchorRef();
    if (ref == _anchorRef) return;
    Vector3 lp = transform()->localPosition();
    Vector2 anchored = Vector2(lp) - _anchorRef;
    _anchorRef = ref;
    WriteLocalXY(ref + anchored);
}

void RectTransform::RectChanged() {
    _rectValid = false;
    ++g_layoutVersion;
    // Copy: a child may move while it follows.
    std::vector<RectTransform*> kids = childRects();
    for (RectTransform* rt : kids) rt->ParentRectChanged();
}

void RectTransform::ParentRectChanged() {
    if (!_init) return;  // takes its place on first use
    // With no cached rect, a size of -1 serves as the old value, so an ordinary rect counts as
    // changed.
    Rect before = _rectValid ? _rect : Rect(0, 0, -1, -1);
    _rectValid = false;
    ApplyAnchorRef();
    Rect now = rect();
    // The descent stops where a child's own rect stays the same, as for one with a fixed size;
    // that child has still moved with its anchors.
    if (!(now == before)) RectChanged();
}

void RectTransform::OnTransformParentChanged() {
    EnsureInit();
    // Must precede ComputeAnchorRef, or parentRect() could return the old parent.
    ++g_hierarchyVersion;
    Vector3 lp = transform()->localPosition();
    Vector2 ref = ComputeAnchorRef();
    // Local values kept (SetParent without keeping the world pose): keep the anchored position too.
    if (lp == _syncedLocal) {
        Vector2 anchored = Vector2(lp) - _anchorRef;
        _anchorRef = ref;
        WriteLocalXY(ref + anchored);
    } else {
        // The local position was rewritten during the move, so it is kept and the anchored
        // position changes instead.
        _anchorRef = ref;
        _syncedLocal = lp;
    }
    RectChanged();
}

void RectTransform::set_anchorMin(const Vector2& v) {
    EnsureInit();
    if (v == _anchorMin) return;
    _anchorMin = v;
    // Comes before RectChanged so that this transform is in place when its children follow.
    ApplyAnchorRef();
    RectChanged();
}
void RectTransform::set_anchorMax(const Vector2& v) {
    EnsureInit();
    if (v == _anchorMax) return;
    _anchorMax = v;
    ApplyAnchorRef();
    RectChanged();
}
void RectTransform::set_pivot(const Vector2& v) {
    EnsureInit();
    if (v == _pivot) return;
    _pivot = v;
    ApplyAnchorRef();
    RectChanged();
}
void RectTransform::set_sizeDelta(const Vector2& v) {
    EnsureInit();
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    // The reference point does not depend on the size, so the position needs no update.
    RectChanged();
}

Vector2 RectTransform::anchoredPosition() const {
    EnsureInit();
    return Vector2(transform()->localPosition()) - _anchorRef;
}
void RectTransform::set_anchoredPosition(const Vector2& v) {
    EnsureInit();
    WriteLocalXY(_anchorRef + v);
}
Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return {a.x, a.y, transform()->localPosition().z};
}
void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    EnsureInit();
    Vector3 lp(_anchorRef.x + v.x, _anchorRef.y + v.y, v.z);
    transform()->set_localPosition(lp);
    _syncedLocal = lp;
}

// With anchored position 10, size delta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - _sizeDelta * _pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + _sizeDelta * (Vector2(1) - _pivot); }
// Moves the lower-left corner and holds the other. From the values above, setting -60 gives an
// offset of -20, a delta of 120 and an anchored position of 0, so offsetMax stays 60.
void RectTransform::set_offsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    Vector2 anchored = anchoredPosition() + offset * (Vector2(1) - _pivot);
    set_sizeDelta(_sizeDelta - offset);
    set_anchoredPosition(anchored);
}
void RectTransform::set_offsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    Vector2 anchored = anchoredPosition() + offset * _pivot;
    set_sizeDelta(_sizeDelta + offset);
    set_anchoredPosition(anchored);
}

// Solves the rect() formula for the delta: size 300 in a parent of 400 with anchors 0 to 1 needs
// -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    RectTransform* p = parentRect();
    float parentSize = p ? p->rect().size()[i] : 0.f;
    Vector2 sd = _sizeDelta;
    sd[i] = size - parentSize * (_anchorMax[i] - _anchorMin[i]);
    set_sizeDelta(sd);
}

// Puts both anchors on the chosen edge, so the size delta becomes the full size on that axis. With
// inset 10, size 40 and pivot 0.5 the anchored position is 30 from the left edge and -30 from the
// top. The other axis keeps its values.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float e = end ? 1.f : 0.f;
    Vector2 mn = _anchorMin, mx = _anchorMax, sd = _sizeDelta;
    mn[axis] = e;
    mx[axis] = e;
    sd[axis] = size;
    set_anchorMin(mn);
    set_anchorMax(mx);
    set_sizeDelta(sd);
    Vector2 a = anchoredPosition();
    a[axis] = end ? -inset - size * (1.f - _pivot[axis]) : inset + size * _pivot[axis];
    set_anchoredPosition(a);
}

void RectTransform::Stretch() {
    set_anchorMin({0, 0});
    set_anchorMax({1, 1});
    set_sizeDelta({0, 0});
    set_anchoredPosition({0, 0});
}

// Corners run lower left, upper left, upper right, lower right, relative to the pivot.
void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}
void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // The w of 1 makes the matrix apply its translation as well.
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1.f));
}

}  // namespace engine
