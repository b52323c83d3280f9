/*
 * Keeps the list of enabled canvases, fits overlay roots to the screen, runs their layout and
 * turns their graphics into batched draw lists. The first canvas enabled installs the frame hooks:
 * events run in the input phase, layout in the visibility phase, and the renderer's provider
 * updates layout again before building one list per root. Version counters on RectTransform and
 * Screen are compared with the values each canvas last saw, which lets unchanged canvases skip the
 * work.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"

namespace engine {
namespace {
std::vector<Canvas*>& List() {
    // Allocated once and never freed, so a canvas disabled during static destruction still finds a
    // valid list.
    static auto* v = new std::vector<Canvas*>();
    return *v;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give a zero size instead of a negative one: x spans 0..10 and
    // 20..30 give x0 = 20 and x1 = max(20, 10) = 20.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Color32 Multiply(Color32 c, const Color& tint, float alpha) {
    // Adding 0.5 rounds to nearest, since the cast truncates: 255 * 0.5 is 127.5 and becomes 128.
    // The clamp keeps a tint above 1 from wrapping round the byte.
    auto m = [](uint8_t v, float k) { return static_cast<uint8_t>(std::clamp(v * k + 0.5f, 0.f, 255.f)); };
    return {m(c.r, tint.r), m(c.g, tint.g), m(c.b, tint.b), m(c.a, tint.a * alpha)};
}
}  // namespace

// Canvas ----------------------------------------------------------------------------

const std::vector<Canvas*>& Canvas::allCanvases() { return List(); }

void Canvas::OnEnable() {
    UIModule::EnsureHooked();
    List().push_back(this);
    RectTransform::ComponentsChanged();  // elements below find their canvas again
    // Sized on first use, once the builder has chosen the render mode.
    _screenVersion = 0;
    RectTransform::RequestRootRefresh();
}
void Canvas::OnDisable() {
    std::erase(List(), this);
    RectTransform::ComponentsChanged();
}

RectTransform* Canvas::rectTransform() const {
    RectTransform* rt = GetComponent<RectTransform>();
    // Adds the missing component on demand, so this const method can change the object.
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

// Only active, enabled canvases above count, so a canvas nested under a disabled one acts as a
// root.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Walks to the top without stopping at the first match, so the outermost enabled canvas wins.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
    return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
    // Mode and scaler are taken from the root, so a scaler on a nested canvas has no effect here.
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1.f;
    if (auto* s = root->GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled())
        return s->ComputeScaleFactor(float(Screen::width()), float(Screen::height()));
    return 1.f;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    if (Camera* c = root->worldCamera.get()) return c;
    return Camera::main();
}

void Canvas::RefreshRoot() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    float scale = scaleFactor();
    // The scale is compared as well as the screen version, because a scaler setting can change
    // while the screen stays the same.
    if (_screenVersion == Screen::version() && scale == _lastScale) return;
    _screenVersion = Screen::version();
    _lastScale = scale;
    RectTransform* rt = rectTransform();
    float w = float(Screen::width()), h = float(Screen::height());
    rt->set_pivot({0.5f, 0.5f});
    // Size times scale gives back the screen: 1920x1080 at scale 2 makes a rect of 960x540 units.
    // With the centred pivot placed at (960, 540), its lower left corner lands on pixel (0, 0).
    rt->set_sizeDelta({w / scale, h / scale});
    transform()->set_localRotation(Quat::identity);
    transform()->set_localScale(Vector3(scale));
    transform()->set_localPosition({w * 0.5f, h * 0.5f, 0.f});
    RectTransform::BumpLayoutVersion();
}

void Canvas::RefreshRootCanvases() {
    for (Canvas* c : List()) c->RefreshRoot();
}

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : List())
        if (c->isRootCanvas()) roots.push_back(c);
    // The mode is compared before sortingOrder, so a world-space canvas with order 100 still comes
    // before an overlay with order 0. Equal orders keep the order in which the canvases were
    // enabled.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        bool wa = a->renderMode == RenderMode::WorldSpace, wb = b->renderMode == RenderMode::WorldSpace;
        if (wa != wb) return wa;  // world-space canvases under the overlays
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

void Canvas::UpdateLayout() {
    // Must come before the version checks, since resizing the root bumps the layout version they
    // read.
    RefreshRoot();
    if (_layoutBuiltVersion == RectTransform::layoutVersion()) return;
    if (!_hasControllers && _structureSeen == RectTransform::structureVersion()) return;
    _structureSeen = RectTransform::structureVersion();
    _hasControllers = LayoutRebuilder::RebuildTree(transform());
    // Read after the rebuild, so version bumps made while rebuilding count as handled and don't
    // cause another rebuild by themselves.
    _layoutBuiltVersion = RectTransform::layoutVersion();
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvasesInOrder()) c->UpdateLayout();
}

void Canvas::FindSortingCanvases(std::vector<std::pair<RectTransform*, int>>& out) const {
    out.clear();
    for (Canvas* c : List()) {
        // Nested canvases are matched to their outermost root, however deep they lie. VisitNode
        // compares each node with these rects and switches the sorting order for that node and its
        // children.
        if (c == this || !c->overrideSorting || !c->isActiveAndEnabled() || c->rootCanvas() != this) continue;
        out.emplace_back(c->rectTransform(), c->sortingOrder);
    }
}

// The caller's state is its own copy, so changes made here reach this node and its descendants but
// not its siblings.
bool Canvas::EnterNode(const UIParts& parts, VisitState& state) {
    for (CanvasGroup* group : parts.groups) {
        if (!group->isActiveAndEnabled()) continue;
        if (group->ignoreParentGroups) {
            // Replaces what was inherited instead of combining with it: under a parent alpha of
            // 0.5, a group of 0.5 gives 0.5 here but 0.25 in the other branch. It can also turn
            // raycasts back on below a group that blocked them.
            state.alpha = group->alpha;
            state.blocksRaycasts = group->blocksRaycasts;
        } else {
            state.alpha *= group->alpha;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        }
    }
    RectMask2D* mask = parts.mask;
    if (!mask || !mask->isActiveAndEnabled()) return true;
    Rect r = mask->worldRect();
    // The first mask sets the clip, as the default rect means nothing until clipped is true;
    // deeper masks can only narrow it.
    state.clip = state.clipped ? Intersect(state.clip, r) : r;
    state.clipped = true;
    auto* m = dynamic_cast<Mask*>(mask);
    // A Mask with showMaskGraphic off hides its own node's graphics, yet still clips the children.
    return !m || m->showMaskGraphic;
}

void Canvas::BuildDrawList(UIDrawList& out) {
    out.Clear();
    out.worldSpace = renderMode == RenderMode::WorldSpace;
    out.sortingOrder = sortingOrder;
    VisitGraphics([&](Graphic* g, const VisitState& s) {
        // Also drops the graphics of a hidden mask, which VisitNode passes on with alpha 0.
        if (s.alpha <= 0.f) return;
        const VertexHelper& vh = g->GetMesh();
        if (vh.indices().empty()) return;
        const Matrix4x4& m = g->transform()->localToWorldMatrix();
        // Outside its mask: not drawn at all (tested on the mesh's box, before any vertex work).
        if (s.clipped && !out.worldSpace) {
            Vector2 lo = g->meshMin(), hi = g->meshMax();
            float inf = std::numeric_limits<float>::infinity();
            Vector2 mn(inf), mx(-inf);
            // All four corners are needed once the graphic is rotated. A square of side 10 turned
            // 45 degrees about its centre puts lo and hi on one vertical line, a box of no width,
            // while the real one is about 14.1 wide.
            for (Vector2 c : {lo, Vector2(lo.x, hi.y), hi, Vector2(hi.x, lo.y)}) {
                Vector2 w(m * Vector4(c, 0.f, 1.f));
                mn = glm::min(mn, w);
                mx = glm::max(mx, w);
            }
            if (!Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y).Overlaps(s.clip)) return;
        }
        Color tint = g->tint();
        uint32_t base = static_cast<uint32_t>(out.vertices.size());
        for (const UIVertex& v : vh.vertices()) {
            UIVertex w = v;
            w.position = Vector3(m * Vector4(v.position, 1.f));
            // Tint and group alpha are baked into the vertices, so graphics that differ only in
            // these can share a draw command.
            w.color = Multiply(v.color, tint, s.alpha);
            out.vertices.push_back(w);
        }
        Texture* tex = g->mainTexture();
        const Material* mat = g->material().get();
        uint32_t first = static_cast<uint32_t>(out.indices.size());
        // Mesh indices start at 0, so they are shifted past the vertices already stored: with 4 in
        // the list, 0, 1, 2 become 4, 5, 6.
        for (uint32_t i : vh.indices()) out.indices.push_back(base + i);
        uint32_t count = static_cast<uint32_t>(vh.indices().size());
        if (!out.commands.empty()) {
            UIDrawCommand& last = out.commands.back();
            // Only the last command may grow, which preserves drawing order: textures A, B, A make
            // three commands. Clip rects matter only when both are clipped.
            if (last.texture == tex && last.material == mat && last.clipped == s.clipped &&
                (!s.clipped || last.clipRect == s.clip) && last.firstIndex + last.indexCount == first) {
                last.indexCount += count;
                return;
            }
        }
        UIDrawCommand cmd;
        cmd.texture = tex;
        cmd.material = mat;
        cmd.clipped = s.clipped;
        cmd.clipRect = s.clip;
        cmd.firstIndex = first;
        cmd.indexCount = count;
        out.commands.push_back(cmd);
    });
}

// CanvasScaler ---------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(float width, float height) const {
    // A zero or negative factor falls back to 1, as RefreshRoot divides by the result.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    float rw = std::max(1.f, referenceResolution.x), rh = std::max(1.f, referenceResolution.y);
    switch (screenMatchMode) {
        // For 1600x900 against 800x600 the ratios are 2 and 1.5: Expand takes 1.5, so the whole
        // reference area fits, and Shrink takes 2.
        case ScreenMatchMode::Expand: return std::min(width / rw, height / rh);
        case ScreenMatchMode::Shrink: return std::max(width / rw, height / rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blend in log space, so that a half-way match treats halving and doubling alike.
            float lw = std::log2(width / rw), lh = std::log2(height / rh);
            // With ratios 2 and 0.5 and a match of 0.5, the logs 1 and -1 blend to 0 and the
            // factor is 1; a plain average would give 1.25.
            return std::exp2(Mathf::Lerp(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
        }
    }
}
void CanvasScaler::OnEnable() {
    if (auto* c = GetComponent<Canvas>()) c->RefreshRoot();
}
void CanvasScaler::OnDisable() {
    if (auto* c = GetComponent<Canvas>()) c->RefreshRoot();
}

// Module hooks ----------------------------------------------------------------------------

void UIModule::EnsureHooked() {
    // Every canvas calls this when enabled; without the flag, each call would add the hooks again.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Input::EnsureHooked();  // input first in the phase, then the events it produced
    FrameLoop::AddHook(FramePhase::Input, [] { EventSystem::Process(); });
    FrameLoop::AddHook(FramePhase::Visibility, [] { Canvas::ForceUpdateCanvases(); });
    UIRenderBridge::SetProvider([](std::vector<const UIDrawList*>& out) {
        // Kept between calls because the renderer receives raw pointers. Holding each list by
        // unique_ptr keeps its address fixed when the vector grows; lists beyond the current
        // number of roots stay allocated but are not handed out.
        static std::vector<std::unique_ptr<UIDrawList>> lists;
        auto roots = Canvas::RootCanvasesInOrder();
        while (lists.size() < roots.size()) lists.push_back(std::make_unique<UIDrawList>());
        for (size_t i = 0; i < roots.size(); ++i) {
            // Picks up changes made after the visibility phase, and costs little when the versions
            // still match.
            roots[i]->UpdateLayout();
            roots[i]->BuildDrawList(*lists[i]);
            out.push_back(lists[i].get());
        }
    });
}

}  // namespace engine
