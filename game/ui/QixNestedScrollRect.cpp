/*
 * Decides for each drag whether this scroll view or the objects enclosing it should handle it. The
 * ancestors' drag handlers are collected into four lists in Awake; after a change of parents
 * GatherParentScrollRects has to be called again. The choice is made once, in OnBeginDrag, and
 * stored in propagate, which the move and end events then follow.
 */
#include "game/ui/QixNestedScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"

using namespace engine;

namespace Quobix::UI {

void QixNestedScrollRect::Awake() {
    ScrollRect::Awake();
    GatherParentScrollRects();
}

void QixNestedScrollRect::GatherParentScrollRects() {
    dragHandlers.clear();
    initialisePotentialDragHandlers.clear();
    beginDragHandlers.clear();
    endDragHandlers.clear();
    int contributed = 0;
    // The limit counts ancestors that supplied a handler, not steps climbed. With a limit of 1, a
    // plain parent is passed over, the first ancestor with a drag handler is taken, and the walk
    // stops.
    for (Transform* t = transform()->parent(); t && contributed < maxPropagationLevel; t = t->parent()) {
        GameObject* go = t->gameObject();
        bool any = AddComponentToList(dragHandlers, go);
        // The call stands left of the || on purpose: the other way round, a hit in an earlier list
        // would short-circuit it and leave this list unfilled.
        any = AddComponentToList(initialisePotentialDragHandlers, go) || any;
        any = AddComponentToList(beginDragHandlers, go) || any;
        any = AddComponentToList(endDragHandlers, go) || any;
        if (any) ++contributed;
    }
}

namespace {
// The handler is a raw pointer, so its owner Ref is tested before each call. Disabled owners are
// skipped, though they still used up a propagation level when gathered.
template <class H, class F>
void Each(std::vector<QixNestedScrollRect::Handler<H>>& list, F&& fn) {
    auto copy = list;  // a handler may change the hierarchy
    for (auto& h : copy)
        if (h.owner && h.owner->isActiveAndEnabled()) fn(h.handler);
}
}  // namespace

void QixNestedScrollRect::PropagateInitializePotentialDrag(PointerEventData& e) {
    Each(initialisePotentialDragHandlers, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(e); });
}
void QixNestedScrollRect::PropagateOnBeginDrag(PointerEventData& e) {
    Each(beginDragHandlers, [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
}
void QixNestedScrollRect::PropagateOnDrag(PointerEventData& e) {
    Each(dragHandlers, [&](IDragHandler* h) { h->OnDrag(e); });
}
void QixNestedScrollRect::PropagateOnEndDrag(PointerEventData& e) {
    Each(endDragHandlers, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
}

void QixNestedScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (!interactable) return;
    // The direction is not known yet, so both the ancestors and this view are told.
    PropagateInitializePotentialDrag(e);
    ScrollRect::OnInitializePotentialDrag(e);
}

void QixNestedScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!interactable) return;
    const float ax = std::abs(e.delta.x), ay = std::abs(e.delta.y);
    // For a vertical list, a delta of (5, 2) goes to the ancestors and (2, 5) scrolls the list.
    // The comparisons are strict, so a tie such as (3, 3) stays here, as does any drag when both
    // axes scroll.
    if ((!horizontal && ax > ay) || (!vertical && ax < ay)) {
        propagate = true;
        PropagateOnBeginDrag(e);
    } else {
        propagate = false;
        ScrollRect::OnBeginDrag(e);
    }
}

void QixNestedScrollRect::OnDrag(PointerEventData& e) {
    if (!interactable) return;
    // The direction is not judged again: a drag that turns midway stays with whoever received its
    // beginning.
    if (propagate) PropagateOnDrag(e);
    else ScrollRect::OnDrag(e);
}

void QixNestedScrollRect::OnEndDrag(PointerEventData& e) {
    if (!interactable) return;
    if (propagate) PropagateOnEndDrag(e);
    else ScrollRect::OnEndDrag(e);
    // Cleared after the dispatch above, which still needs it to reach the right receiver.
    propagate = false;
}

}  // namespace Quobix::UI
