/*
 * Keeps a screen-edge icon pointing at a chest that is out of view. Init must run first: it
 * creates the icon and lifts the flag that holds Update idle. Update then projects the chest into
 * the viewport, lets Place decide on visibility and position, and applies the result until the
 * chest drops below -5 or Clean ends the tracking.
 */
#include "game/match/ChestIndicator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ui/QixPulse.h"

using namespace engine;

GameObject* ChestIndicator::Init() {
    mainCamera = Camera::main();
    _disabled = false;
    Transform* parent = mainCanvas ? mainCanvas->transform() : nullptr;
    GameObject* icon = GameObject::Create("chest_indicator", parent);
    auto* rect = icon->AddComponent<RectTransform>();
    icon->transform()->set_localScale(m_targetIconScale);
    icon->set_name(gameObject()->name() + ": OTI icon");
    auto* image = icon->AddComponent<Image>();
    if (m_targetIconOnScreen) image->set_sprite(m_targetIconOnScreen);
    // The icon beats to 1.5 times its scale; restarted so the pulse starts from these targets.
    auto* pulse = icon->AddComponent<Quobix::UI::QixPulse>();
    pulse->targetScaleX = 1.5f * m_targetIconScale.x;
    pulse->targetScaleY = 1.5f * m_targetIconScale.y;
    pulse->set_enabled(false);
    pulse->StopAllCoroutines();
    pulse->set_enabled(true);
    m_icon = rect;
    m_iconImage = image;
    return icon;
}

ChestIndicator::Placement ChestIndicator::Place(Vector3 v, float width, float height) const {
    if (v.z < 0) {
        // Behind the camera: mirrored, then pushed out to the view's border.
        v = Vector3(1 - v.x, 1 - v.y, 0);
        // Dividing by the larger coordinate puts that one at exactly 1. A point at (0.8, 0.4)
        // behind the camera mirrors to (0.2, 0.6) and becomes (0.33, 1), which on a 1000 x 600
        // screen with buffers of 50 ends at about (333, 550).
        const float largest = std::max(v.x, v.y);
        if (largest > 0) v /= largest;
    }
    Vector3 s(v.x * width, v.y * height, v.z);
    Placement p;
    const bool onScreen = m_edgeBufferL < s.x && s.x < width - m_edgeBufferR && m_edgeBufferB < s.y &&
                          s.y < height - m_edgeBufferT;
    // The default placement is hidden. The test uses the same buffers as the clamp, so a chest
    // within 50 pixels of the border already counts as off screen.
    if (onScreen) return p;
    p.visible = true;
    p.position = Vector3(Mathf::Clamp(s.x, m_edgeBufferL, width - m_edgeBufferR),
                         Mathf::Clamp(s.y, m_edgeBufferB, height - m_edgeBufferT), 0);
    return p;
}

void ChestIndicator::Update() {
    if (_disabled) return;
    if (transform()->position().y < -5.f) {
        // Falling into a vorl: the icon stays where it is until the chest is cleaned.
        _disabled = true;
        return;
    }
    Camera* cam = mainCamera.get();
    RectTransform* icon = m_icon.get();
    if (!cam || !icon) return;
    const Placement p = Place(cam->WorldToViewportPoint(transform()->position()), static_cast<float>(cam->pixelWidth()),
                              static_cast<float>(cam->pixelHeight()));
    icon->gameObject()->SetActive(p.visible);
    if (p.visible) icon->transform()->set_position(p.position);
}

void ChestIndicator::Clean() {
    Log::Info("<color=blue>[GameManager:ProcessCapture] Cleaning! </color>");
    // The icon is an object of its own under the canvas, so disabling this component would only
    // freeze it; it has to be hidden separately.
    if (m_icon) m_icon->gameObject()->SetActive(false);
    set_enabled(false);
}
