/*
 * Tracks whether a widget is pressed and enabled, shows it by tinting a target graphic, and turns
 * clicks into button events. ApplyTint picks the disabled, pressed or normal colour, in that order
 * of precedence. IsInteractable walks up the hierarchy on each call and caches nothing.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake() {
    // A graphic assigned beforehand is kept.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}
void Selectable::OnEnable() {
    UIModule::EnsureHooked();
    ApplyTint();
}
void Selectable::OnDisable() {
    // A press does not outlive disabling, and a tinted graphic goes back to white.
    _pressed = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->set_tint(Color::white());
}

void Selectable::set_interactable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    if (!on) _pressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->isActiveAndEnabled()) {
                if (!g->interactable) return false;
                // The other groups on this object are still asked; the walk ends after it.
                if (g->ignoreParentGroups) stop = true;
            }
        if (stop) break;
    }
    return true;
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = !IsInteractable() ? colors.disabledColor : _pressed ? colors.pressedColor : colors.normalColor;
    g->set_tint(c * colors.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared even when not interactable, so a group switched off during a press cannot leave the
    // widget pressed.
    _pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
