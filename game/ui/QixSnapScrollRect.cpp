/*
 * Rests a scroll view on one of several evenly spaced pages. A drag records where it began, its
 * end picks a page through ChoosePage, and SetItemIndex goes there by tween or at once. _itemIndex
 * keeps the old page until the move ends or a new drag cuts it short, so SnapStart can report both
 * indices. The page count and step are cached, so RefreshItems has to run again when children are
 * added or removed.
 */
#include "game/ui/QixSnapScrollRect.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace Quobix::UI {

void QixSnapScrollRect::Awake() {
    QixNestedScrollRect::Awake();
    RefreshItems();
}

void QixSnapScrollRect::RefreshItems() {
    RectTransform* c = content.get();
    if (!c) return;
    axis = horizontal ? 0 : 1;
    itemCount = c->transform()->childCount();
    // The first and last pages sit at 0 and 1, so there is one gap fewer than pages: 5 children
    // give a step of 0.25. Zero stands for fewer than two pages.
    normalizedStep = itemCount > 1 ? 1.f / static_cast<float>(itemCount - 1) : 0.f;
}

void QixSnapScrollRect::Start() {
    RefreshItems();
    if (content && itemCount < 2)
        Log::Warning("[QixSnapScrollRect] " + name() + " has " + std::to_string(itemCount) +
                     " page(s); it stays on page 0");
    // The first placement is immediate. If no page was set before, _itemIndex is still -1 and
    // listeners get SnapStart(-1, 0) and then SnapEnd(0).
    _animate = false;
    SetItemIndex(0);
    _animate = true;
}

int QixSnapScrollRect::NearestPage(float p) const {
    if (normalizedStep <= 0) return 0;  // fewer than two pages
    // With 5 pages, p = 0.6 gives 2.4 and so page 2, while an overscroll to 1.3 gives 5.2 and is
    // clamped to page 4.
    const int k = static_cast<int>(std::nearbyint(p / normalizedStep));
    return Mathf::Clamp(k, 0, std::max(0, itemCount - 1));
}

void QixSnapScrollRect::SetItemIndex(int i) {
    if (i != _itemIndex) DispatchSnapStartEvent(i);
    if (_animate) {
        _snap.Kill();
        // Remembered so that a drag interrupting the tween can still settle on this page.
        _snapTarget = i;
        Ref<QixSnapScrollRect> self(this);
        // The snap owns the content while it runs: no inertia or elastic pull on top of it.
        StopMovement();
        _snap = Tweens::To<float>([this] { return horizontalNormalizedPosition(); },
                                  [this](const float& v) {
                                      set_horizontalNormalizedPosition(v);
                                      StopMovement();
                                  },
                                  normalizedStep * static_cast<float>(i), snapAnimationTime)
                    .SetEase(snapAnimationEaseType)
                    .SetTarget(this)
                    .OnComplete([self] {
                        if (!self) return;
                        self->StopMovement();
                        // Emptied before the completion handler runs, so a SnapEnd listener that
                        // starts another snap keeps its new handle.
                        self->_snap = Tween();
                        self->OnSnapAnimationComplete();
                    });
    } else {
        SetNormalizedPosition(normalizedStep * static_cast<float>(i), axis);
        StopMovement();
        if (i != _itemIndex) {
            // Set before the event, which passes _itemIndex to the listeners.
            _itemIndex = i;
            DispatchSnapEndEvent();
        }
    }
}

void QixSnapScrollRect::SetInitialItemIndex(int i) {
    const bool was = _animate;
    _animate = false;
    SetItemIndex(i);
    _animate = was;
}

void QixSnapScrollRect::DispatchSnapStartEvent(int newItemIndex) { SnapStart.Invoke(_itemIndex, newItemIndex); }
void QixSnapScrollRect::DispatchSnapEndEvent() { SnapEnd.Invoke(_itemIndex); }

void QixSnapScrollRect::OnSnapAnimationComplete() {
    // The page is read back from where the content stopped, not taken from _snapTarget.
    const int k = NearestPage(horizontalNormalizedPosition());
    if (k != _itemIndex) {
        _itemIndex = k;
        SnapEnd.Invoke(k);
    }
}

int QixSnapScrollRect::ChoosePage(float p, float p0) const {
    if (normalizedStep <= 0) return 0;
    // With 5 pages and a threshold of 0.2, a drag must cover more than 0.05. From page 1 at 0.25
    // to 0.32 the nearest page is still 1, but the threshold turns to page 2. A long drag also
    // moves just one page in this mode.
    if (snapThreshold > 0 && std::abs(p - p0) > normalizedStep * snapThreshold) {
        // Before any page is set the index is -1, which counts as page 0 here.
        const int from = std::max(0, _itemIndex);
        return p > p0 ? std::min(from + 1, itemCount - 1) : std::max(from - 1, 0);
    }
    return NearestPage(p);  // clamped: an overscroll lands on the first or last page
}

void QixSnapScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!interactable) return;
    dragHorizontalNormalizedPosition = horizontalNormalizedPosition();
    if (_snap) {
        // A drag that interrupts a snap ends it at its target page where the content is.
        _snap.Kill();
        _snap = Tween();
        // ChoosePage counts from _itemIndex, so the target is made current before the new drag is
        // judged.
        if (_snapTarget != _itemIndex) {
            _itemIndex = _snapTarget;
            SnapEnd.Invoke(_itemIndex);
        }
    }
    QixNestedScrollRect::OnBeginDrag(e);
}

void QixSnapScrollRect::OnDrag(PointerEventData& e) {
    if (!interactable) return;
    QixNestedScrollRect::OnDrag(e);
}

void QixSnapScrollRect::OnEndDrag(PointerEventData& e) {
    if (!interactable) return;
    SetItemIndex(ChoosePage(horizontalNormalizedPosition(), dragHorizontalNormalizedPosition));
    QixNestedScrollRect::OnEndDrag(e);
    // Stops the content again after the base handler, so that no movement left by it competes with
    // the snap.
    if (_snap) StopMovement();
}

}  // namespace Quobix::UI
