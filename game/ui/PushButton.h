/*
 * Declares the pointer handlers and the two resting positions of the graphic. Both positions are
 * absolute, so repeated presses or releases cannot make it drift.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

// Moves the button graphic down while the finger holds an interactable button.
class PushButton : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // Anchored positions; with the defaults a press lowers the graphic by 16 - 9 = 7 units.
    struct EditorReferences {
        engine::Ref<engine::RectTransform> buttonTransform;
        engine::Vector2 upPosition{0, 16};
        engine::Vector2 downPosition{0, 9};
    };
    EditorReferences references;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void OnTouchPress();
    void OnTouchRelease();

private:
    // Looked up on the same object in Awake; while it is null, presses are ignored.
    engine::Ref<engine::Button> _button;
};
