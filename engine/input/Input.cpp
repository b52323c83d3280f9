/*
 * Turns injected pointer, key and text events into input state that stays fixed between BeginFrame
 * calls. The Inject calls only append to a queue; BeginFrame, hooked into the frame loop's input
 * phase by the first push or axis override, clears the per-frame edges, applies the queue in order
 * and eases the keyboard axes. Axis reads try a script override first, then a nonzero virtual
 * axis, then the keyboard.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>

#include "engine/core/FrameLoop.h"

namespace engine {
namespace {

constexpr int KEYS = static_cast<int>(KeyCode::Count);

struct QueuedEvent {
    enum Kind { Down, Move, Up, Key, Text } kind;
    Vector2 pos{0};
    int button = 0;
    KeyCode key = KeyCode::None;
    bool keyDown = false;
    std::string text;
};

struct KeyAxis {
    float value = 0;
};

struct State {
    bool hooked = false;
    std::deque<QueuedEvent> queue;
    std::array<bool, KEYS> key{}, keyDown{}, keyUp{};
    std::array<bool, 3> button{}, buttonDown{}, buttonUp{};
    Vector2 pointer{0};
    Vector2 frameStartPointer{0};
    Vector2 delta{0};
    std::string text;
    std::map<std::string, float> overrides;
    std::map<std::string, float> virtualAxes;
    std::map<std::string, float> smoothed;  // keyboard part of GetAxis
    double lastRealtime = 0;
    int tapCount = 0;
};
State& S() {
    // Never freed, so input can still be read while static objects are being destroyed.
    static State* s = new State();
    return *s;
}

// Codes out of range share slot 0. BeginFrame discards key events that map there, which keeps
// array access in bounds without a check at each caller.
int KeyIndex(KeyCode k) {
    int i = static_cast<int>(k);
    return (i > 0 && i < KEYS) ? i : 0;
}

KeyCode MouseKey(int button) {
    switch (button) {
        case 0: return KeyCode::Mouse0;
        case 1: return KeyCode::Mouse1;
        default: return KeyCode::Mouse2;
    }
}

// Opposite directions cancel: D with LeftArrow gives 0, while D with RightArrow still gives 1.
// Other axis names give 0.
float KeyboardRaw(const std::string& name) {
    State& s = S();
    auto on = [&](KeyCode k) { return s.key[KeyIndex(k)]; };
    if (name == "Horizontal")
        return (on(KeyCode::RightArrow) || on(KeyCode::D) ? 1.f : 0.f) - (on(KeyCode::LeftArrow) || on(KeyCode::A) ? 1.f : 0.f);
    if (name == "Vertical")
        return (on(KeyCode::UpArrow) || on(KeyCode::W) ? 1.f : 0.f) - (on(KeyCode::DownArrow) || on(KeyCode::S) ? 1.f : 0.f);
    return 0.f;
}

// An override wins even at 0, so a script can hold an axis still. A virtual axis at 0 counts as
// released and lets the keyboard through, which the empty result tells the caller.
std::optional<float> ScriptOrStick(const std::string& name) {
    State& s = S();
    if (auto it = s.overrides.find(name); it != s.overrides.end()) return it->second;
    if (auto it = s.virtualAxes.find(name); it != s.virtualAxes.end() && it->second != 0.f) return it->second;
    return std::nullopt;
}

void Push(QueuedEvent e) {
    Input::EnsureHooked();
    S().queue.push_back(std::move(e));
}

}  // namespace

void Input::EnsureHooked() {
    if (S().hooked) return;
    S().hooked = true;
    FrameLoop::AddHook(FramePhase::Input, [] { Input::BeginFrame(); });
}

void Input::BeginFrame() {
    State& s = S();
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.text.clear();
    s.frameStartPointer = s.pointer;
    std::array<bool, KEYS> keyChanged{};
    std::array<bool, 3> buttonChanged{};
    // Apply events in order; stop before a second change of the same button or key.
    while (!s.queue.empty()) {
        QueuedEvent& e = s.queue.front();
        if (e.kind == QueuedEvent::Down || e.kind == QueuedEvent::Up) {
            int b = std::clamp(e.button, 0, 2);
            bool down = e.kind == QueuedEvent::Down;
            // Stopping here leaves this event and all behind it for the next frame, in order.
            // Down, up, down queued together are seen as a press, a release and a press over three
            // frames, so a quick tap is not lost. The check precedes the pointer update, so the
            // position does not run ahead of the button.
            if (buttonChanged[b]) break;
            s.pointer = e.pos;
            // An event that repeats the current state moves the pointer but raises no edge.
            if (s.button[b] != down) {
                buttonChanged[b] = true;
                s.button[b] = down;
                (down ? s.buttonDown : s.buttonUp)[b] = true;
                // Buttons are mirrored into the key arrays, so GetKey and anyKey see them too.
                // Marking the key as changed also holds back a key event for the same code until
                // the next frame.
                int k = KeyIndex(MouseKey(b));
                s.key[k] = down;
                (down ? s.keyDown : s.keyUp)[k] = true;
                keyChanged[k] = true;
                if (down && b == 0) ++s.tapCount;
            }
        } else if (e.kind == QueuedEvent::Move) {
            s.pointer = e.pos;
        } else if (e.kind == QueuedEvent::Key) {
            int k = KeyIndex(e.key);
            if (k == 0) {
                // The event must be removed before continuing, or the loop would meet it again
                // forever.
                s.queue.pop_front();
                continue;
            }
            if (keyChanged[k]) break;
            // Repeated downs of a held key raise no new keyDown.
            if (s.key[k] != e.keyDown) {
                keyChanged[k] = true;
                s.key[k] = e.keyDown;
                (e.keyDown ? s.keyDown : s.keyUp)[k] = true;
            }
        } else {
            s.text += e.text;
        }
        s.queue.pop_front();
    }
    // Net movement over the events applied this frame; a move out and back gives 0.
    s.delta = s.pointer - s.frameStartPointer;

    // Keyboard axes ease toward the keys (sensitivity and gravity 3 per second, snapping through 0).
    double now = FrameLoop::realtime();
    // The frame loop's clock restarts at 0 after a reset.
    float dt = static_cast<float>(now >= s.lastRealtime ? now - s.lastRealtime : now);
    s.lastRealtime = now;
    for (const char* name : {"Horizontal", "Vertical"}) {
        float raw = KeyboardRaw(name);
        float& v = s.smoothed[name];
        // On a direct reversal the axis drops to 0 at once: at 1 with the opposite key now held,
        // it restarts from 0 instead of easing down first.
        if (raw != 0 && v != 0 && (raw > 0) != (v > 0)) v = 0;
        // At 3 per second a 0.1 s frame moves the value by 0.3, so going from 0 to full takes
        // about a third of a second. Releasing the keys eases it back at the same rate.
        v = Mathf::MoveTowards(v, raw, 3.f * dt);
    }
}

bool Input::GetKey(KeyCode k) { return S().key[KeyIndex(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().keyDown[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().keyUp[KeyIndex(k)]; }
bool Input::anyKey() {
    for (int i = 1; i < KEYS; ++i)
        if (S().key[i]) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (int i = 1; i < KEYS; ++i)
        if (S().keyDown[i]) return true;
    return false;
}

// Button numbers outside 0 to 2 read as not pressed, here and in the two edge queries.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().button[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().buttonUp[b]; }
Vector3 Input::mousePosition() { return {S().pointer.x, S().pointer.y, 0.f}; }
Vector2 Input::mouseDelta() { return S().delta; }

// The left button acts as a single finger. The frame of its release still counts as a touch, so
// callers can see the Ended phase.
int Input::touchCount() {
    const State& s = S();
    return (s.button[0] || s.buttonUp[0]) ? 1 : 0;
}
Touch Input::GetTouch(int index) {
    const State& s = S();
    Touch t;
    // Returns a default Touch when there is no such finger.
    if (index != 0 || touchCount() == 0) return t;
    t.fingerId = 0;
    t.position = s.pointer;
    t.deltaPosition = s.delta;
    t.tapCount = 1;
    // The edges are tested before movement, so a press or release that also moved reports Began or
    // Ended, not Moved.
    if (s.buttonDown[0]) t.phase = TouchPhase::Began;
    else if (s.buttonUp[0]) t.phase = TouchPhase::Ended;
    else if (s.delta != Vector2(0)) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

const std::string& Input::inputString() { return S().text; }

float Input::GetAxisRaw(const std::string& name) {
    if (auto v = ScriptOrStick(name)) return *v;
    return KeyboardRaw(name);
}
// Overrides and virtual axes are returned as set, without easing; only the keyboard part is
// smoothed. A name with no smoothed entry gives 0.
float Input::GetAxis(const std::string& name) {
    if (auto v = ScriptOrStick(name)) return *v;
    auto it = S().smoothed.find(name);
    return it == S().smoothed.end() ? 0.f : it->second;
}
void Input::SetAxisOverride(const std::string& name, float value) {
    EnsureHooked();
    S().overrides[name] = Mathf::Clamp(value, -1.f, 1.f);
}
void Input::ClearAxisOverride(const std::string& name) { S().overrides.erase(name); }
void Input::ClearAxisOverrides() { S().overrides.clear(); }
void Input::SetVirtualAxis(const std::string& name, float value) {
    // Setting 0 hands the axis back to the keyboard.
    S().virtualAxes[name] = Mathf::Clamp(value, -1.f, 1.f);
}

void Input::InjectPointerDown(const Vector2& p, int button) {
    QueuedEvent e{QueuedEvent::Down};
    e.pos = p;
    e.button = button;
    Push(std::move(e));
}
void Input::InjectPointerMove(const Vector2& p) {
    QueuedEvent e{QueuedEvent::Move};
    e.pos = p;
    Push(std::move(e));
}
void Input::InjectPointerUp(const Vector2& p, int button) {
    QueuedEvent e{QueuedEvent::Up};
    e.pos = p;
    e.button = button;
    Push(std::move(e));
}
void Input::InjectKey(KeyCode key, bool down) {
    QueuedEvent e{QueuedEvent::Key};
    e.key = key;
    e.keyDown = down;
    Push(std::move(e));
}
void Input::InjectText(const std::string& utf8) {
    QueuedEvent e{QueuedEvent::Text};
    e.text = utf8;
    Push(std::move(e));
}
// Counts events not yet applied, including those BeginFrame held back for a later frame.
int Input::pendingEventCount() { return static_cast<int>(S().queue.size()); }

void Input::Reset() {
    State& s = S();
    // The flag survives the reset so that the next push does not add a second hook. Two hooks
    // would run BeginFrame twice a frame, and the second run would clear the edges set by the
    // first.
    bool hooked = s.hooked;
    s = State();
    s.hooked = hooked;
}

}  // namespace engine
