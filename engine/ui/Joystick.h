#pragma once
// The on-screen floating joystick. Its object is a transparent raycast-target area (the
// whole screen, usually, under the buttons); a press in it shows the joystick's ring
// under the finger, dragging moves the knob, and the offset from the ring's centre gives
// the axes "Horizontal" and "Vertical" in -1..1 (Input::GetAxis). Releasing hides it and
// returns the axes to 0. Input scripts drive it with injected pointer events, or set the
// axes directly with Input::SetAxisOverride.
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace engine {

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<RectTransform> background;  // the ring
    Ref<RectTransform> handle;      // the knob, a child of the ring
    float handleRange = 1.f;        // knob travel, in ring radii
    float deadZone = 0.f;           // offsets below this (0..1) read as 0
    bool floating = true;           // the ring appears where the finger goes down
    bool visibleAtRest = false;     // floating: between touches the ring waits at its place, as a hint
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vector2 direction() const { return _input; }
    float horizontal() const { return _input.x; }
    float vertical() const { return _input.y; }
    bool pressed() const { return _pressed; }

    // A full-screen joystick area with a ring and a knob under `parent` (a canvas or panel).
    static Joystick* Create(Transform* parent, float ringDiameter = 220.f);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    void Publish();
    void Rest();
    Vector2 _restAnchorMin{0.5f}, _restAnchorMax{0.5f}, _restPosition{0};
    Vector2 _input{0};
    bool _pressed = false;
};

}  // namespace engine
