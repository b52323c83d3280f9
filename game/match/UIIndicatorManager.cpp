/*
 * Puts arrows at the screen edge for targets out of view, then arranges their names so they can be
 * read. Update first has each indicator set its own anchor and active state, and LayoutNames then
 * measures the active ones in the shared parent's space, so the two steps can't be swapped.
 * PlaceNames settles overlaps in list order, giving earlier indicators the first choice of room.
 * The resulting shifts and visibility are written back to the texts and arrows.
 */
#include "game/match/UIIndicatorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/MathUtils.h"
#include "game/home/SkinParameters.h"
#include "game/home/Skin.h"
#include "game/match/Vorl.h"

using namespace engine;

void UIIndicator::Awake() { _mainCamera = Camera::main(); }

void UIIndicator::SetColor(const Color& c) {
    if (nameText) nameText->set_color(c);
    if (arrowImage) arrowImage->set_color(c);
}

// A null target leaves the old name and colour in place. The main colour is kept because
// UpdatePosition blends from it and returns to it.
void UIIndicator::SetTarget(Vorl* target) {
    _target = target;
    if (!target) return;
    if (nameText) nameText->set_text(target->Pseudo());
    _mainColor = target->CurrentSkinParameters().mainColor;
    SetColor(_mainColor);
}

void UIIndicator::SetTarget(Transform* center) {
    _eventTarget = center;
    if (nameText) {
        nameText->set_text("CHEST");
        nameText->set_color(Color(1.f, 0.64f, 0.04f));
    }
    if (arrowImage) arrowImage->set_color(Color::white());
}

// Viewport coordinates run from 0 to 1 across the view, borders counted as inside. A target at
// (1.4, 0.5) gets its arrow at (0.95, 0.5).
UIIndicator::Placement UIIndicator::Place(const Vector3& v) {
    Placement p;
    if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) return p;
    p.visible = true;
    p.rotationZ = MathUtils::Vector2ToAngle(Vector2(v.x, v.y)) + 180.f;
    p.anchor = Vector2(Mathf::Clamp(v.x, 0.05f, 0.95f), Mathf::Clamp(v.y, 0.1f, 0.95f));
    return p;
}

void UIIndicator::UpdatePosition() {
    if (!_mainCamera) _mainCamera = Camera::main();
    Camera* cam = _mainCamera.get();
    if (!cam) return;
    // A fixed place takes precedence: while it exists, the vorl code below is not reached.
    if (Transform* ev = _eventTarget.get()) {
        const Vector3 world = ev->position();
        if (world.y < -5.f) {
            gameObject()->SetActive(false);
            return;
        }
        gameObject()->SetActive(true);
        const Vector3 s = cam->WorldToScreenPoint(world);
        // These are pixels, not viewport shares. Unlike a vorl's arrow, this marker stays shown
        // while its place is in view.
        if (rectTransform)
            rectTransform->transform()->set_position(Vector3(Mathf::Clamp(s.x, 0.05f, cam->pixelWidth() - 0.05f),
                                                Mathf::Clamp(s.y, 0.1f, cam->pixelHeight() - 0.1f), 0));
        return;
    }
    Vorl* target = _target.get();
    if (!target) return;
    if (target->IsDead()) {
        gameObject()->SetActive(false);
        return;
    }
    Vector3 world = target->transform()->position();
    // Limits how far behind the camera a target counts: with the camera at z 0, one at -40 is
    // projected as if at -15.
    const float minZ = cam->transform()->position().z - 15.f;
    if (world.z < minZ) world.z = minZ;
    const Placement p = Place(cam->WorldToViewportPoint(world));
    gameObject()->SetActive(p.visible);
    if (!p.visible) return;
    if (RectTransform* r = rectTransform.get()) {
        r->transform()->set_localRotation(Quat::Euler(0, 0, p.rotationZ));
        // The name stays upright while the arrow turns.
        if (nameText && nameText->transform()->IsChildOf(r->transform()))
            nameText->transform()->set_rotation(Quat::identity);
        // Equal anchors pin the arrow to one point of its parent. LayoutNames uses the anchored
        // position as an offset from it.
        r->set_anchorMin(p.anchor);
        r->set_anchorMax(p.anchor);
    }
    if (target->VorlMode() == Vorl::VorlModeEnum::WeakOpponentMode) {
        // A cycle time of zero or less would break the division, so 1 stands in.
        const float cycle = weakOpponentCycleTime > 0 ? weakOpponentCycleTime : 1.f;
        const float k = Time::time() / cycle;
        // The fraction repeats the gradient: at time 2.5 with a cycle of 2, k is 1.25 and the
        // gradient is read at 0.25. Half of the vorl's own colour stays in the mix.
        SetColor(Color::Lerp(_mainColor, weakOpponentGradient.Evaluate(k - std::floor(k)), 0.5f));
    } else if (!target->IsLocalPlayer()) {
        // Brings the plain colour back once the weak mode is over.
        SetColor(_mainColor);
    }
}

void UIIndicatorManager::AddIndicator(Transform* center, Vorl* target) {
    (void)center;
    if (!indicatorTemplate || !target) return;
    // Copies become siblings of the manager, since LayoutNames measures in the space of its
    // parent.
    GameObject* copy = Instantiate(indicatorTemplate, transform()->parent());
    UIIndicator* ind = copy ? copy->GetComponent<UIIndicator>() : nullptr;
    if (!ind) return;
    copy->SetActive(true);
    ind->SetTarget(target);
    _indicators.emplace_back(ind);
}

// UpdatePosition is called from here for inactive indicators as well; that is how a hidden one can
// reappear.
void UIIndicatorManager::Update() {
    for (const Ref<UIIndicator>& i : _indicators)
        if (i) i->UpdatePosition();
    LayoutNames();
}

namespace {
constexpr float NAME_MARGIN = 4.f;
// Every arrow counts as a 32 by 32 box, whatever its image measures.
constexpr float ARROW_HALF = 16.f;
// Caps the search, as a name caught between obstacles and the screen edge might never settle.
constexpr int FIT_PASSES = 12;

// Taking the extremes of all four corners gives an upright box around the rect even if it is
// rotated or scaled relative to the space.
UIIndicatorManager::Box BoxIn(const Transform* space, const RectTransform* r) {
    Vector3 corners[4];
    r->GetWorldCorners(corners);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& c : corners) {
        const Vector3 l = space->InverseTransformPoint(c);
        x0 = std::min(x0, l.x), y0 = std::min(y0, l.y), x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
    }
    return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
}
}  // namespace

// Boxes overlap only if they are too close on both axes. With half widths 10 and 20 and margin 4,
// centres 34 apart no longer count.
bool UIIndicatorManager::Box::Overlaps(const Box& o, float margin) const {
    return std::abs(cx - o.cx) < hw + o.hw + margin && std::abs(cy - o.cy) < hh + o.hh + margin;
}

// Take a screen centred on 0, an arrow at height 380 with half height 16 and a name with half
// height 10. The name starts at 354. A blocking box at 350 with half height 20 leaves room below
// 326: the name would need -38 and the arrow -70, so both move by -70, to 284 and 310. The caller
// must check the result, since the search can stop without finding a clear place.
float UIIndicatorManager::FitName(Box& name, const Box& arrow, const Box& screen, const std::vector<Box>& blocked) {
    const bool upper = arrow.cy > screen.cy;
    name.cx = arrow.cx;
    name.cy = upper ? arrow.cy - arrow.hh - name.hh : arrow.cy + arrow.hh + name.hh;
    auto clampInside = [&](Box& b) {
        b.cx = Mathf::Clamp(b.cx, screen.cx - screen.hw + b.hw + NAME_MARGIN, screen.cx + screen.hw - b.hw - NAME_MARGIN);
        b.cy = Mathf::Clamp(b.cy, screen.cy - screen.hh + b.hh + NAME_MARGIN, screen.cy + screen.hh - b.hh - NAME_MARGIN);
    };
    // Near a side edge the name slides inward while the arrow keeps its place, because the arrow
    // only ever shifts vertically.
    clampInside(name);
    // The arrow and its name move as one, away from the edge they point at.
    float shift = 0;
    for (int pass = 0; pass < FIT_PASSES; ++pass) {
        Box a = arrow;
        a.cy += shift;
        // One obstacle is handled per pass; the move may run into another, so all are tested
        // again.
        const Box* hit = nullptr;
        for (const Box& b : blocked)
            if (name.Overlaps(b, NAME_MARGIN) || a.Overlaps(b, NAME_MARGIN)) {
                hit = &b;
                break;
            }
        if (!hit) break;
        const float step = upper ? (hit->cy - hit->hh - NAME_MARGIN) - (name.cy + name.hh)
                                 : (hit->cy + hit->hh + NAME_MARGIN) - (name.cy - name.hh);
        const float arrowStep = upper ? (hit->cy - hit->hh - NAME_MARGIN) - (a.cy + a.hh)
                                      : (hit->cy + hit->hh + NAME_MARGIN) - (a.cy - a.hh);
        // Whichever of the two touches the obstacle decides how far both go.
        const float move = upper ? std::min(step, arrowStep) : std::max(step, arrowStep);
        if (std::abs(move) < 0.01f) break;
        name.cy += move;
        shift += move;
        clampInside(name);
    }
    return shift;
}

std::vector<UIIndicatorManager::Placed> UIIndicatorManager::PlaceNames(const std::vector<Box>& arrows,
                                                                      const std::vector<Box>& names, const Box& screen,
                                                                      const std::vector<Box>& interface) {
    std::vector<Placed> out;
    std::vector<Box> blocked = interface;  // the interface, and the names and arrows placed so far
    std::vector<Box> labels = interface;   // what a bare arrow must not cover
    // Arrows and names are paired by index, so a surplus in either list is ignored.
    const size_t n = std::min(arrows.size(), names.size());
    for (size_t i = 0; i < n; ++i) {
        Placed p;
        p.name = names[i];
        p.shift = FitName(p.name, arrows[i], screen, blocked);
        Box arrow = arrows[i];
        arrow.cy += p.shift;
        // This test uses no margin, so a name closer than NAME_MARGIN to something is still
        // accepted as long as they don't overlap.
        const bool clear = std::none_of(blocked.begin(), blocked.end(),
                                        [&](const Box& b) { return p.name.Overlaps(b) || arrow.Overlaps(b); });
        if (clear) {
            blocked.push_back(p.name);
            blocked.push_back(arrow);
            labels.push_back(p.name);
        } else {
            p.showName = false;
            // Without its name the arrow returns to its unshifted place at the edge.
            p.shift = 0;
            p.showArrow = std::none_of(labels.begin(), labels.end(), [&](const Box& b) { return arrows[i].Overlaps(b); });
            // Later names must avoid this arrow, but it is not added to the labels, so later bare
            // arrows may lie over it.
            if (p.showArrow) blocked.push_back(arrows[i]);
        }
        // Hidden indicators get an entry too, which keeps the indices in step with the caller's
        // lists.
        out.push_back(p);
    }
    return out;
}

void UIIndicatorManager::LayoutNames() {
    Transform* space = transform()->parent();
    RectTransform* spaceRect = space ? RectTransform::Of(space) : nullptr;
    if (!spaceRect) return;
    const Rect r = spaceRect->rect();
    // The rect is given by a corner and full size: x -200 and width 400 become centre 0 and half
    // width 200.
    const Box screen{r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f};
    std::vector<Box> interface;
    // Interface that is switched off gives its room to the names.
    for (const Ref<RectTransform>& k : keepClear)
        if (k && k->gameObject()->activeInHierarchy()) interface.push_back(BoxIn(space, k.get()));
    std::vector<UIIndicator*> shown;
    std::vector<Box> arrows, names;
    for (const Ref<UIIndicator>& ref : _indicators) {
        UIIndicator* ind = ref.get();
        if (!ind || !ind->gameObject()->activeInHierarchy() || !ind->rectTransform || !ind->nameText) continue;
        RectTransform* arrowRect = ind->rectTransform.get();
        // Clears last frame's shift before measuring; otherwise it would be counted again and the
        // arrow would drift.
        arrowRect->set_anchoredPosition(Vector2(0, 0));
        const Vector3 at = space->InverseTransformPoint(arrowRect->transform()->position());
        arrows.push_back({at.x, at.y, ARROW_HALF, ARROW_HALF});
        const Text* text = ind->nameText.get();
        // The centre is left at 0 because FitName sets it. The 2 widens the name on both sides.
        names.push_back({0, 0, text->preferredWidth() * 0.5f + 2.f, text->preferredHeight() * 0.5f});
        shown.push_back(ind);
    }
    const std::vector<Placed> placed = PlaceNames(arrows, names, screen, interface);
    for (size_t i = 0; i < placed.size(); ++i) {
        UIIndicator* ind = shown[i];
        const Placed& p = placed[i];
        ind->rectTransform->set_anchoredPosition(Vector2(0, p.shift));
        Text* text = ind->nameText.get();
        // Only the component is disabled. The object stays active, so the name is measured again
        // next frame and can return.
        text->set_enabled(p.showName);
        if (ind->arrowImage) ind->arrowImage->set_enabled(p.showArrow);
        // Set after the arrow has moved, since a name parented to the arrow would be carried along
        // with it.
        text->transform()->set_position(space->TransformPoint(Vector3(p.name.cx, p.name.cy, 0)));
        text->transform()->set_rotation(Quat::identity);
    }
}
