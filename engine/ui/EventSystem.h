#pragma once
// Pointer events for the canvases. Once per frame (input phase) the event system raycasts
// the pointer against every raycast-target graphic (top-most first, canvas groups that do
// not block raycasts let it through, masks clip) and sends down, up, click, potential drag,
// begin drag, drag and end drag. An event goes to every enabled handler component of the
// chosen object: the first object, from the hit object upward, that handles that kind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition{0};
    Vector3 worldPosition{0};
    int sortingOrder = 0;
    int depth = 0;  // drawing order inside its canvas
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position{0};
    Vector2 delta{0};
    Vector2 pressPosition{0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // got the down (or handles the click)
    Ref<GameObject> rawPointerPress;  // what was under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
    // The camera of the canvas that was hit (null for overlay canvases).
    Camera* pressEventCamera() const;
    Camera* enterEventCamera() const;
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& e) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& e) = 0;
};

namespace ExecuteEvents {

// The handler components of kind H on the object that would receive an event (enabled ones).
template <class H>
std::vector<H*> GetHandlers(GameObject* go) {
    std::vector<H*> out;
    if (!go || !go->activeInHierarchy()) return out;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}
template <class H>
bool CanHandle(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}
// From go upward, the first object with a handler of kind H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}
// Calls fn on every handler of kind H on go; false when there was none.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
    auto handlers = GetHandlers<H>(go);
    std::vector<Ref<Component>> refs;
    for (H* h : handlers) refs.emplace_back(dynamic_cast<Component*>(h));
    for (size_t i = 0; i < handlers.size(); ++i)
        if (refs[i] && refs[i]->isActiveAndEnabled()) fn(handlers[i]);
    return !handlers.empty();
}
// Sends to the first object from go upward that handles H; returns it (or null).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace ExecuteEvents

class EventSystem {
public:
    // Moves beyond this many pixels from the press start a drag.
    static int pixelDragThreshold();
    static void set_pixelDragThreshold(int px);
    // Presses closer together than this count as a double click.
    static float doubleClickTime() { return 0.3f; }

    // Every raycast-target graphic under a screen point, top-most first.
    static void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results);
    static RaycastResult RaycastTop(const Vector2& screenPosition);
    // The pointer is over an interface object that takes raycasts.
    static bool IsPointerOverGameObject();

    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* go);
    // The pointer's event data (the one the handlers receive).
    static PointerEventData& pointerData();

    // Off: no events are sent (the pointer is still tracked).
    static bool enabled();
    static void set_enabled(bool on);

    // The frame loop's input phase.
    static void Process();
    static void Reset();
};

}  // namespace engine
