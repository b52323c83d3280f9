/*
 * Turns pointer events on a touch area into a direction of length 0 to 1 and publishes it as two
 * virtual axes. Start records where the ring rests, a press may move the ring and then runs the
 * drag code, and a release puts everything back. The axes are written only on these events, so
 * each path that ends a touch must publish zeros itself.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Builds area, ring and knob as parent, child and grandchild, so the knob moves with the ring. The
// default diameter of 220 gives a knob of 99.
Joystick* Joystick::Create(Transform* parent, float d) {
    auto* area = GameObject::Create("Joystick", parent);
    auto* rt = area->AddComponent<RectTransform>();
    rt->Stretch();
    auto* zone = area->AddComponent<Image>();
    zone->set_color(Color::clear());  // invisible, but takes the touches
    auto* ring = GameObject::Create("Background", area->transform());
    auto* ringRt = ring->AddComponent<RectTransform>();
    ringRt->set_sizeDelta({d, d});
    auto* ringImage = ring->AddComponent<Image>();
    ringImage->set_sprite(Sprite::RingSprite(128, 0.1f));
    ringImage->set_color({1, 1, 1, 0.6f});
    // The ring and knob let touches pass, so presses reach the area, which carries the Joystick.
    ringImage->raycastTarget = false;
    auto* knob = GameObject::Create("Handle", ring->transform());
    auto* knobRt = knob->AddComponent<RectTransform>();
    knobRt->set_sizeDelta({d * 0.45f, d * 0.45f});
    auto* knobImage = knob->AddComponent<Image>();
    knobImage->set_sprite(Sprite::Circle(64));
    knobImage->set_color({1, 1, 1, 0.8f});
    knobImage->raycastTarget = false;
    auto* j = area->AddComponent<Joystick>();
    // Must be set before Start runs, because Start reads the ring's resting place.
    j->background = ringRt;
    j->handle = knobRt;
    return j;
}

// Floating presses overwrite the ring's anchors and position, so the designed ones are saved here
// for Rest to bring back.
void Joystick::Start() {
    if (RectTransform* bg = background.get()) {
        _restAnchorMin = bg->anchorMin();
        _restAnchorMax = bg->anchorMax();
        _restPosition = bg->anchoredPosition();
    }
    Rest();
}

void Joystick::Rest() {
    RectTransform* bg = background.get();
    // A fixed ring is never moved or hidden, so there is nothing to restore.
    if (!floating || !bg) return;
    bg->set_anchorMin(_restAnchorMin);
    bg->set_anchorMax(_restAnchorMax);
    bg->set_anchoredPosition(_restPosition);
    bg->gameObject()->SetActive(visibleAtRest);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    _pressed = true;
    RectTransform* bg = background.get();
    if (floating && bg) {
        Vector2 local;
        auto* rt = GetComponent<RectTransform>();
        if (rt && RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, e.position, e.pressEventCamera(), local)) {
            // The ring's anchors sit at the centre of this area.
            bg->set_anchorMin({0.5f, 0.5f});
            bg->set_anchorMax({0.5f, 0.5f});
            // Measured from the area's centre, where the anchors now are: in an area spanning 0 to
            // 800, a press at 600 gives 200.
            bg->set_anchoredPosition(local - rt->rect().center());
        }
        bg->gameObject()->SetActive(true);
    }
    // Reads the press at once, so a fixed ring touched off-centre responds without waiting for a
    // drag.
    OnDrag(e);
}

void Joystick::OnDrag(PointerEventData& e) {
    // Ignores drags that still arrive after OnDisable has ended the press.
    if (!_pressed) return;
    RectTransform* bg = background.get();
    if (!bg) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(bg, e.position, e.pressEventCamera(), local)) return;
    // Offsets are measured in ring radii. With a 220 ring, a finger 55 right of centre gives 0.5,
    // and a ring without size gives 0.
    Vector2 radius = bg->rect().size() * 0.5f;
    Vector2 in(radius.x > 0 ? (local.x - bg->rect().center().x) / radius.x : 0.f,
               radius.y > 0 ? (local.y - bg->rect().center().y) / radius.y : 0.f);
    float m = glm::length(in);
    // Beyond the rim only the direction counts, so a full diagonal gives about 0.71 on each axis.
    // Values above the dead zone are not rescaled: with a zone of 0.2, an offset of 0.21 reads
    // 0.21.
    if (m > 1.f) in /= m;
    else if (m < deadZone) in = Vector2(0);
    _input = in;
    // Uses the limited value, so the knob stops at handleRange radii however far the finger goes.
    if (RectTransform* h = handle.get()) h->set_anchoredPosition(in * radius * handleRange);
    Publish();
}

void Joystick::OnPointerUp(PointerEventData&) {
    _pressed = false;
    _input = Vector2(0);
    if (RectTransform* h = handle.get()) h->set_anchoredPosition(Vector2(0));
    Rest();
    Publish();
}

void Joystick::OnDisable() {
    _pressed = false;
    // No release may follow once the object is disabled, and without this the axes would keep
    // their last values.
    _input = Vector2(0);
    Publish();
}

void Joystick::Publish() {
    Input::SetVirtualAxis(horizontalAxis, _input.x);
    Input::SetVirtualAxis(verticalAxis, _input.y);
}

}  // namespace engine
