/*
 * Turns the left mouse button and pointer position into interface events. One shared state holds
 * the pointer data, the selection, the drag threshold and the on/off switch. Process runs its
 * phases in the order press, drag, release, and the later phases rely on the pointerPress and
 * pointerDrag stored by the press. Hit tests go through RaycastAll, while the ExecuteEvents
 * templates find the receiving object and call its handlers. Handlers get the shared pointer data
 * by reference, so what they change in it steers the rest of the same gesture.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
// Reset repeats the two default values below by hand, so change them in both places.
struct State {
    PointerEventData data;
    Ref<GameObject> selected;
    int dragThreshold = 10;
    bool enabled = true;
};
State& S() {
    // Allocated once and not deleted, so it stays usable while other static objects are being
    // destroyed at exit.
    static State* s = new State();
    return *s;
}

// Gives null when the hit object is gone, has no RectTransform or is under no canvas, as well as
// when the canvas has no event camera.
Camera* CameraOf(const RaycastResult& r) {
    GameObject* g = r.gameObject.get();
    if (!g) return nullptr;
    auto* rt = g->GetComponent<RectTransform>();
    Canvas* c = rt ? rt->canvas() : nullptr;
    return c ? c->eventCamera() : nullptr;
}

bool ShouldStartDrag(const Vector2& press, const Vector2& now, float threshold, bool useThreshold) {
    if (!useThreshold) return true;
    Vector2 d = press - now;
    // Compares squared lengths, which needs no square root. With a threshold of 10, a move of (6,
    // 8) gives 36 + 64 = 100 and starts the drag, since reaching the threshold is enough.
    return d.x * d.x + d.y * d.y >= threshold * threshold;
}
}  // namespace

Camera* PointerEventData::pressEventCamera() const { return CameraOf(pointerPressRaycast); }
Camera* PointerEventData::enterEventCamera() const { return CameraOf(pointerCurrentRaycast); }

int EventSystem::pixelDragThreshold() { return S().dragThreshold; }
// A negative value becomes 0, and at 0 the first movement after the press starts a drag.
void EventSystem::set_pixelDragThreshold(int px) { S().dragThreshold = std::max(0, px); }
bool EventSystem::enabled() { return S().enabled; }
void EventSystem::set_enabled(bool on) { S().enabled = on; }
PointerEventData& EventSystem::pointerData() { return S().data; }

void EventSystem::RaycastAll(const Vector2& screen, std::vector<RaycastResult>& results) {
    results.clear();
    Canvas::ForceUpdateCanvases();
    auto roots = Canvas::RootCanvasesInOrder();
    // Walks the roots backward, so hits on the last root come first in the results.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Canvas* canvas = *it;
        Ray ray;
        bool world = canvas->renderMode == RenderMode::WorldSpace;
        if (world) {
            Camera* cam = canvas->eventCamera();
            // A world-space canvas without an event camera has no ray to test, so it is skipped.
            if (!cam) continue;
            ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
        } else {
            // Screen canvases are tested in pixel coordinates: the ray starts far in front and
            // runs straight along +z through the pointer.
            ray = Ray({screen.x, screen.y, -100000.f}, {0, 0, 1});
        }
        std::vector<RaycastResult> hits;
        int depth = 0;
        canvas->VisitGraphics([&](Graphic* g, const Canvas::VisitState& s) {
            // Counted before any filter, so depth is the graphic's place among everything visited,
            // not among the hits.
            int d = depth++;
            if (!g->raycastTarget || !s.blocksRaycasts) return;
            RectTransform* rt = g->rectTransform();
            Transform* t = rt->transform();
            Plane plane(t->forward(), t->position());
            float enter = 0;
            if (!plane.Raycast(ray, enter)) return;
            Vector3 hit = ray.GetPoint(enter);
            // The clip rectangle is compared with the hit point in screen canvases only;
            // world-space hits skip this test.
            if (s.clipped && !world && !s.clip.Contains(Vector2(hit))) return;
            // Going to local space lets the plain rectangle test work for rotated and scaled
            // graphics. Points exactly on an edge count as inside.
            Vector3 local = t->InverseTransformPoint(hit);
            Rect r = rt->rect();
            if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) return;
            RaycastResult res;
            res.gameObject = g->gameObject();
            res.screenPosition = screen;
            res.worldPosition = hit;
            res.sortingOrder = s.sortingOrder;
            res.depth = d;
            hits.push_back(res);
        });
        // Later drawn graphics cover earlier ones, so the highest depth goes first within this
        // canvas.
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
        results.insert(results.end(), hits.begin(), hits.end());
    }
}

// With no hit the result is a default one, whose isValid is false.
RaycastResult EventSystem::RaycastTop(const Vector2& screen) {
    std::vector<RaycastResult> results;
    RaycastAll(screen, results);
    return results.empty() ? RaycastResult() : results.front();
}

// Does a full raycast on each call rather than reusing the hit stored by Process.
bool EventSystem::IsPointerOverGameObject() {
    Vector3 p = Input::mousePosition();
    return RaycastTop({p.x, p.y}).isValid();
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }
void EventSystem::SetSelectedGameObject(GameObject* go) {
    State& s = S();
    if (s.selected.get() == go) return;
    GameObject* old = s.selected.get();
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // object, and selecting that object again from inside one returns at once.
    s.selected = go;
    BaseEventData e;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler* h) { h->OnDeselect(e); });
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler* h) { h->OnSelect(e); });
}

// Drops the selection without sending OnDeselect.
void EventSystem::Reset() {
    State& s = S();
    s.data = PointerEventData();
    s.selected.reset();
    s.dragThreshold = 10;
    s.enabled = true;
}

void EventSystem::Process() {
    State& s = S();
    PointerEventData& data = s.data;
    Vector3 mp = Input::mousePosition();
    Vector2 pos(mp.x, mp.y);
    // Updated before the enabled check, so switching events back on does not produce one large
    // jump in delta.
    data.delta = pos - data.position;
    data.position = pos;
    data.pointerId = -1;
    data.button = PointerEventData::InputButton::Left;
    if (!s.enabled) return;
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);

    if (pressed) {
        // Clears just the used flag; the other fields are set one by one below, and lastPress,
        // clickTime and clickCount must survive for the double click.
        data.Reset();
        data.eligibleForClick = true;
        data.delta = Vector2(0);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = pos;
        RaycastResult hit = RaycastTop(pos);
        data.pointerCurrentRaycast = hit;
        data.pointerPressRaycast = hit;
        GameObject* current = hit.gameObject.get();
        // Pressing elsewhere ends the current selection (input fields finish editing).
        if (ExecuteEvents::GetEventHandler<ISelectHandler>(current) != currentSelectedGameObject())
            SetSelectedGameObject(nullptr);
        GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            current, [&](IPointerDownHandler* h) { h->OnPointerDown(data); });
        // An object that handles clicks but not the down event still becomes the pressed object,
        // otherwise it could not be clicked.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        float now = Time::unscaledTime();
        // Time is measured from press to press. Presses on one object at 1.00 s and 1.25 s give a
        // clickCount of 2; a gap of 0.3 s or more starts again at 1.
        if (newPressed && data.lastPress == newPressed && now - data.clickTime < doubleClickTime()) ++data.clickCount;
        else data.clickCount = 1;
        data.clickTime = now;
        data.lastPress = newPressed;
        data.pointerPress = newPressed;
        data.rawPointerPress = current;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
        // Sent before any movement, so the handler can still clear useDragThreshold and have the
        // first move start the drag.
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(data); });
    }

    // Drag before the release, so that a last move in the releasing frame is not lost.
    if (!pressed && data.pointerDrag && data.IsPointerMoving()) {
        GameObject* drag = data.pointerDrag.get();
        if (!data.dragging && ShouldStartDrag(data.pressPosition, pos, float(s.dragThreshold), data.useDragThreshold)) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(data); });
            data.dragging = true;
        }
        // Read again because OnBeginDrag may have changed or cleared pointerDrag.
        drag = data.pointerDrag.get();
        if (data.dragging && drag) {
            // A drag takes the press away from a different object: it gets its up, and no click.
            if (data.pointerPress.get() != drag) {
                if (GameObject* press = data.pointerPress.get())
                    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
                data.eligibleForClick = false;
                data.pointerPress.reset();
                data.rawPointerPress.reset();
            }
            ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler* h) { h->OnDrag(data); });
        }
    }

    // A press and release within one frame run both blocks, so a quick click is not lost.
    if (released) {
        RaycastResult hit = RaycastTop(pos);
        data.pointerCurrentRaycast = hit;
        GameObject* current = hit.gameObject.get();
        if (GameObject* press = data.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
        GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
        // A click needs press and release to resolve to the same object. Pressing a button's label
        // and releasing on its icon both lead up to the button, so it is clicked.
        if (GameObject* press = data.pointerPress.get(); press && press == upHandler && data.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(data); });
        // A potential drag that did not pass the threshold gets no end event. This comes after up
        // and click, while dragging is still set for the handlers.
        if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(data); });
        data.eligibleForClick = false;
        data.pointerPress.reset();
        data.rawPointerPress.reset();
        data.dragging = false;
        data.pointerDrag.reset();
    }
}

}  // namespace engine
