/*
 * Independent scene behaviours, driven by engine callbacks, that share no state with one another.
 * Screen fitting and platform switching happen once at start-up. Rotation and colour cycling
 * follow the game clock frame by frame, and the button graphic moves between two anchored
 * positions on pointer events.
 */
#include "game/ui/SmallVisuals.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"

void IPhoneXScript::Start() {
    // Cameras are judged by their own aspect, the rects below by the screen's. At 1080 x 2340 the
    // aspect is about 0.46, so a camera size of 5 becomes 6.07.
    for (auto& cam : camerasToResize)
        if (cam && cam->aspect() < TALL_ASPECT) cam->orthographicSize *= CAMERA_SIZE_FACTOR;
    if (static_cast<float>(engine::Screen::width()) >= TALL_ASPECT * static_cast<float>(engine::Screen::height())) return;
    // The scale is replaced, not multiplied, so a root's earlier scale is lost.
    for (auto& rect : contentToResize)
        if (rect) rect->transform()->set_localScale({canvasScale, canvasScale, canvasScale});
}

void LoadingRotation::Update() { transform()->Rotate(m_Rotation * engine::Time::deltaTime(), false); }

void PlatformObjectEnabler::Awake() {
    // Switching off comes first, so an object in both lists ends up on.
    for (auto& go : iOSObjects)
        if (go) go->SetActive(false);
    for (auto& go : androidObjects)
        if (go) go->SetActive(true);
}

void PushButton::Awake() {
    _button = GetComponent<engine::Button>();
    if (!_button) engine::Log::Warning("[PushButton] " + name() + " has no button; it stays up");
    if (!references.buttonTransform) engine::Log::Warning("[PushButton] " + name() + " has no button graphic to move");
}

// Raises the graphic again in case the object was disabled while pressed.
void PushButton::OnEnable() { OnTouchRelease(); }

void PushButton::OnPointerDown(engine::PointerEventData&) {
    if (_button && _button->IsInteractable()) OnTouchPress();
}

// Not tested for interactability: a button locked while held must still come up.
void PushButton::OnPointerUp(engine::PointerEventData&) { OnTouchRelease(); }

void PushButton::OnTouchPress() {
    if (auto* rt = references.buttonTransform.get()) rt->set_anchoredPosition(references.downPosition);
}

void PushButton::OnTouchRelease() {
    if (auto* rt = references.buttonTransform.get()) rt->set_anchoredPosition(references.upPosition);
}

void SpriteColorCycler::Awake() {
    _spriteRdr = GetComponent<engine::SpriteRenderer>();
    if (!_spriteRdr) engine::Log::Warning("[SpriteColorCycler] " + name() + " has no sprite renderer to colour");
}

void SpriteColorCycler::Update() {
    // The range test is a negation so that NaN also falls back to the minimum.
    float period = cycleTime;
    // A cycle of no length would divide by zero: run at the shortest cycle the editor allows.
    if (!(period >= MIN_CYCLE_TIME)) {
        // Update runs every frame, so the flag keeps this to one warning.
        if (!_warnedCycleTime)
            engine::Log::Warning("[SpriteColorCycler] " + name() + ": cycleTime " + std::to_string(cycleTime) +
                                 " is too short; using " + std::to_string(MIN_CYCLE_TIME));
        _warnedCycleTime = true;
        period = MIN_CYCLE_TIME;
    }
    // Double precision keeps the fraction fine as game time grows.
    const double t = static_cast<double>(engine::Time::time()) / period;
    _progress = static_cast<float>(t - std::floor(t));
    if (auto* sr = _spriteRdr.get()) sr->set_color(colorsCycleGradient.Evaluate(_progress));
}

void SpriteColorCycler::OnValidate() {
    cycleTime = std::clamp(cycleTime, MIN_CYCLE_TIME, MAX_CYCLE_TIME);
    _progress = 0.f;
}
