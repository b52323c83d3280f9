/*
 * Slides a scroll view's content to one element after a drag. Elements are collected on enable, so
 * later additions join at the next enable, while their positions are read at each drag. The drag's
 * start stores a position and index, and its end compares against both to choose the element.
 * Listeners hear the choice as the slide begins, not when it arrives.
 */
#include "game/ui/SnapScrollView.h"

#include <cmath>

#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace Quobix::UI {

void SnapScrollView::Awake() { _scrollView = GetComponent<ScrollRect>(); }

void SnapScrollView::OnEnable() {
    _elementsList.clear();
    for (SnapScrollViewElement* e : GetComponentsInChildren<SnapScrollViewElement>(false)) _elementsList.emplace_back(e);
}

int SnapScrollView::GetClosestElement(float position) const {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < _elementsList.size(); ++i) {
        const SnapScrollViewElement* e = _elementsList[i].get();
        // A destroyed element is skipped but keeps its slot, so the other indices do not shift.
        if (!e) continue;
        const float d = std::abs(static_cast<float>(e->XPosition()) - position);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void SnapScrollView::OnBeginDrag(PointerEventData&) {
    ScrollRect* view = _scrollView.get();
    if (!view || !view->content) return;
    _startDragPosition = view->content->anchoredPosition().x;
    _currentIndex = GetClosestElement(_startDragPosition);
}

void SnapScrollView::OnEndDrag(PointerEventData&) {
    ScrollRect* view = _scrollView.get();
    if (!view || !view->content || _elementsList.empty()) return;
    RectTransform* content = view->content.get();
    _endDragPosition = content->anchoredPosition().x;
    int k = GetClosestElement(_endDragPosition);
    // Sensitivity counts only when the nearest element has not changed. With elements at 0 and
    // -300 and sensitivity 30, a drag from 0 to -40 is still nearest to 0 but moves on to index 1.
    // This relies on x falling as the index rises.
    if (k == _currentIndex) {
        const float d = _endDragPosition - _startDragPosition;
        if (d < -sensitivity) ++k;
        else if (d > sensitivity) --k;
    }
    _currentIndex = Mathf::Clamp(k, 0, static_cast<int>(_elementsList.size()) - 1);
    const SnapScrollViewElement* e = _elementsList[static_cast<size_t>(_currentIndex)].get();
    // If the chosen element is gone, the content stays where the drag left it.
    const float x = e ? static_cast<float>(e->XPosition()) : _endDragPosition;
    Tweens::Kill(content);
    // The slide owns the content: the view's inertia and elastic pull stay off meanwhile.
    view->StopMovement();
    // The callbacks hold a Ref because the view may be destroyed during the slide.
    Ref<ScrollRect> v(view);
    TweenAnchorPosX(content, x, 0.2f)
        .OnUpdate([v] {
            if (v) v->StopMovement();
        })
        .OnComplete([v] {
            if (v) v->StopMovement();
        });
    OnElementHighlighted.Invoke(_currentIndex);
}

}  // namespace Quobix::UI
