/*
 * Shortens a rect by lowering its sizeDelta, with the pivot on the edge that stays put so that
 * only the opposite edge moves. Init has to run before a fill can show: it records the full size,
 * and until then Resize returns early while _fill still takes values. Direct sets, SetFill and the
 * tween's setter all write _fill and then call Resize.
 */
#include "game/ui/QixSlider.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace Quobix::UI {

void QixSlider::Awake() {
    _graphic = GetComponent<engine::Graphic>();
    _rectTransform = GetComponent<RectTransform>();
}

void QixSlider::Start() {
    if (initOnAwake) Init();
}

void QixSlider::OnDestroy() { ClearTween(); }

void QixSlider::Init() {
    // Layout has to be settled first, because the size read below becomes the reference for a full
    // bar.
    Canvas::ForceUpdateCanvases();
    RectTransform* r = _rectTransform.get();
    if (!r) return;
    // The rect's corner in the parent's space before and after the pivot moves: the
    // anchored position takes the difference, whatever the anchors are.
    const Vector3 scale = r->transform()->localScale();
    const Vector2 s(scale.x, scale.y);
    auto corner = [r, s] { return Vector2(r->transform()->localPosition()) + r->rect().min() * s; };
    const Vector2 before = corner();
    r->set_pivot({leftToRight ? 0.f : 1.f, 0.5f});
    const Vector2 after = corner();
    r->set_anchoredPosition(r->anchoredPosition() + (before - after));
    initialSizeDelta = r->sizeDelta();
    initialWidth = r->rect().width;
    _initialised = true;
    Resize();
}

// sizeDelta is relative to the anchors, so the missing width is subtracted from it. With
// sizeDelta.x -20, width 200 and fill 0.25 it becomes -20 - 150 = -170, which leaves a bar 50
// wide.
void QixSlider::Resize() {
    if (!_initialised) return;
    if (RectTransform* r = _rectTransform.get())
        r->set_sizeDelta({initialSizeDelta.x - initialWidth * (1 - _fill), initialSizeDelta.y});
}

void QixSlider::set_CurrentFill(float value) {
    _fill = value;
    lastFill = value;
    Resize();
}

void QixSlider::SetFill(float fill, bool animated) {
    // Compares with the last request, not the fill on show, so repeating a target does not restart
    // its tween.
    if (std::abs(fill - lastFill) < 0.01f) return;
    lastFill = fill;
    fill = Mathf::Clamp01(fill);
    if (animated) {
        CreateTween(fill, false);
    } else {
        _fill = fill;
        Resize();
    }
}

void QixSlider::CreateTween(float fill, bool delayed) {
    // Two running tweens would both write _fill.
    ClearTween();
    tween = Tweens::To<float>([this] { return _fill; },
                              [this](const float& f) {
                                  _fill = f;
                                  Resize();
                              },
                              fill, slideDuration)
                .SetEase(easeType)
                .SetTarget(this);
    if (delayed) tween.SetDelay(slideDelay);
}

void QixSlider::ClearTween() { tween.Kill(); }

}  // namespace Quobix::UI
