#pragma once
// A view that scrolls its content by dragging, with inertia that decays after release,
// an elastic pull back (or a hard clamp) at the edges, and normalised positions
// (0: left / bottom, 1: right / top). Subclasses may replace the drag steps.
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return _velocity; }
    void set_velocity(const Vector2& v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2(0); }
    bool isDragging() const { return _dragging; }
    RectTransform* viewRect() const;

    Vector2 normalizedPosition();
    void set_normalizedPosition(const Vector2& v);
    float horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 _viewMin{0}, _viewMax{0}, _contentMin{0}, _contentMax{0};

private:
    void UpdatePrevData();
    Vector2 _velocity{0};
    Vector2 _pointerStartLocalCursor{0};
    Vector2 _contentStartPosition{0};
    Vector2 _prevPosition{0};
    Vector2 _prevContentMin{0}, _prevContentMax{0}, _prevViewMin{0}, _prevViewMax{0};
    bool _dragging = false;
    bool _hasPrev = false;
};

}  // namespace engine
