/*
 * Shifts a graphic between two fixed positions on pointer events. A press needs an interactable
 * button, whereas a release is unconditional, so a button that is disabled during the hold still
 * comes back up.
 */
#include "game/ui/PushButton.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

void PushButton::Awake() {
    _button = GetComponent<engine::Button>();
    if (!_button) engine::Log::Warning("[PushButton] " + name() + " has no button; it stays up");
    if (!references.buttonTransform) engine::Log::Warning("[PushButton] " + name() + " has no button graphic to move");
}

// Starts raised each time, so an object that was switched off while held does not reappear
// pressed.
void PushButton::OnEnable() { OnTouchRelease(); }

void PushButton::OnPointerDown(engine::PointerEventData&) {
    if (_button && _button->IsInteractable()) OnTouchPress();
}

void PushButton::OnPointerUp(engine::PointerEventData&) { OnTouchRelease(); }

void PushButton::OnTouchPress() {
    if (auto* rt = references.buttonTransform.get()) rt->set_anchoredPosition(references.downPosition);
}

void PushButton::OnTouchRelease() {
    if (auto* rt = references.buttonTransform.get()) rt->set_anchoredPosition(references.upPosition);
}
