/*
 * Scrolls a content rect inside a view rect by moving the content's anchored position. The drag
 * handlers place the content by how far the pointer has moved since the drag began; LateUpdate
 * lets it glide on after release, pulls it back into bounds and reports changes to listeners. Both
 * measure with bounds kept in the view's local space, which UpdateBounds must refresh before
 * CalculateOffset reads them. SetContentAnchoredPosition refreshes them again after a move.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::OnEnable() { UIModule::EnsureHooked(); }
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2(0);
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    Rect vr = view->rect();
    _viewMin = vr.min();
    _viewMax = vr.max();
    if (!c) {
        // With no content the bounds match the view, so no offset or scroll range results.
        _contentMin = _viewMin;
        _contentMax = _viewMax;
        return;
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Min and max over all four corners give an upright box even when the content is rotated or
    // scaled against the view.
    Vector2 mn(1e30f), mx(-1e30f);
    for (auto& w : corners) {
        Vector2 p(view->transform()->InverseTransformPoint(w));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 size = mx - mn, centre = (mn + mx) * 0.5f, viewSize = _viewMax - _viewMin;
    Vector2 pivot = c->pivot();
    // The padding grows away from the pivot. View 0..100, content 0..60, pivot 0: excess is 40,
    // the centre moves from 30 to 50 and the bounds become 0..100. Padded content can leave a gap
    // on one side of an axis at most, so CalculateOffset has a single side to correct.
    for (int a = 0; a < 2; ++a) {
        float excess = viewSize[a] - size[a];
        if (excess > 0) {
            centre[a] -= excess * (pivot[a] - 0.5f);
            size[a] = viewSize[a];
        }
    }
    _contentMin = centre - size * 0.5f;
    _contentMax = centre + size * 0.5f;
}

// Returns what must be added, after a move by delta, for the content to cover the view again. View
// 0..100, content 0..300, delta +20 on x: the left edge lands at 20, so the offset is -20. Needs
// fresh bounds.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0);
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 mn = _contentMin, mx = _contentMax;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = _viewMax.x - mx.x, minOffset = _viewMin.x - mn.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = _viewMax.y - mx.y, minOffset = _viewMin.y - mn.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

// Compresses an overshoot so that it approaches the view size but does not reach it, keeping its
// sign. An overshoot of 100 in a view of 100 gives (1 - 1/1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.f - 1.f / (std::abs(over) * 0.55f / viewSize + 1.f)) * viewSize * (over < 0 ? -1.f : 1.f);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // A locked axis keeps its present value, whatever the caller worked out for it.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // A press stops a glide at once, before any drag starts.
    _velocity = Vector2(0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    _pointerStartLocalCursor = Vector2(0);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             _pointerStartLocalCursor);
    // OnDrag measures from this fixed start instead of adding up small moves, so clamping at an
    // edge does not make the content slip against the pointer.
    _contentStartPosition = content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local))
        return;
    UpdateBounds();
    Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    // The delta is taken from where the content is now, not from the drag start, because the
    // bounds were measured at the present position.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vector2 viewSize = _viewMax - _viewMin;
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewSize[a]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2(0));
    if (dt > 0) {
        if (!_dragging && (offset != Vector2(0) || _velocity != Vector2(0))) {
            Vector2 position = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if (movementType == MovementType::Elastic && offset[a] != 0) {
                    float speed = _velocity[a];
                    // SmoothDamp starts from the current velocity and updates it, so the release
                    // speed carries over into the pull back. Speeds below 1 are cut to zero so
                    // that the motion comes to an end.
                    position[a] = Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                    if (std::abs(speed) < 1) speed = 0;
                    _velocity[a] = speed;
                } else if (inertia) {
                    // The power makes the decay independent of frame rate: two steps of half a
                    // second multiply to the same factor as one full second.
                    _velocity[a] *= std::pow(decelerationRate, dt);
                    if (std::abs(_velocity[a]) < 1) _velocity[a] = 0;
                    position[a] += _velocity[a] * dt;
                } else {
                    _velocity[a] = 0;
                }
            }
            // Takes back any overshoot of this step before the content is moved.
            if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
            SetContentAnchoredPosition(position);
        }
        if (_dragging && inertia) {
            // _prevPosition still holds the position last recorded by LateUpdate, so this is the
            // speed of the drag since then. The blend smooths jitter: a frame of 0.02 s takes 20%
            // of the new value, and from 0.1 s on the new value replaces the old.
            Vector2 newVelocity = (c->anchoredPosition() - _prevPosition) / dt;
            _velocity = glm::mix(_velocity, newVelocity, std::min(1.f, dt * 10.f));
        }
    }
    if (!_hasPrev || _viewMin != _prevViewMin || _viewMax != _prevViewMax || _contentMin != _prevContentMin ||
        _contentMax != _prevContentMax || c->anchoredPosition() != _prevPosition) {
        // The first pass has nothing to compare with, so it records the state without raising an
        // event.
        bool first = !_hasPrev;
        // Recorded before the event, so that a listener moving the content shows up as a change in
        // the next pass.
        UpdatePrevData();
        if (!first) onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::UpdatePrevData() {
    _hasPrev = true;
    _prevPosition = content ? content->anchoredPosition() : Vector2(0);
    _prevViewMin = _viewMin;
    _prevViewMax = _viewMax;
    _prevContentMin = _contentMin;
    _prevContentMax = _contentMax;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    float contentSize = _contentMax.x - _contentMin.x, viewSize = _viewMax.x - _viewMin.x;
    // Nothing to scroll, and the division below would be by zero or nearly so; the answer is one
    // of the two ends.
    if (contentSize <= viewSize + 1e-4f) return _viewMin.x > _contentMin.x ? 1.f : 0.f;
    // View 0..100 and content -50..250: 50 hidden on the left out of 200 gives 0.25.
    return (_viewMin.x - _contentMin.x) / (contentSize - viewSize);
}
float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    float contentSize = _contentMax.y - _contentMin.y, viewSize = _viewMax.y - _viewMin.y;
    if (contentSize <= viewSize + 1e-4f) return _viewMin.y > _contentMin.y ? 1.f : 0.f;
    return (_viewMin.y - _contentMin.y) / (contentSize - viewSize);
}
Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
void ScrollRect::set_normalizedPosition(const Vector2& v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = (_contentMax[axis] - _contentMin[axis]) - (_viewMax[axis] - _viewMin[axis]);
    // The inverse of the getters: 0.25 with 200 hidden and a view starting at 0 puts the content's
    // lower edge at -50.
    float contentMinTarget = _viewMin[axis] - value * hidden;
    Vector2 pos = c->anchoredPosition();
    float target = pos[axis] + contentMinTarget - _contentMin[axis];
    if (std::abs(pos[axis] - target) > 0.01f) {
        pos[axis] = target;
        c->set_anchoredPosition(pos);
        // Otherwise a running glide would carry the content away from the position just set.
        _velocity[axis] = 0;
        UpdateBounds();
    }
}

}  // namespace engine
