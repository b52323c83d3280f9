#pragma once
// Pointer, keys and named axes, read by game code once per frame.
//
// One pointer: the mouse's left button or the first finger. Positions are screen pixels
// with the origin at the bottom left. The windowed runner and headless input scripts feed
// the same event queue (Inject*); the queue is applied at the start of each frame, and a
// button or key changes at most once per frame, so a press and a release injected
// together still give a frame with the button down.
//
// Axes "Horizontal" and "Vertical" (-1..1): a script override wins, then the on-screen
// joystick (a virtual axis), then the arrow keys / WASD.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete, Home, End,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    BackQuote, Minus, Equals, Period, Comma, Slash,
    Mouse0, Mouse1, Mouse2,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Button 0 is the finger; 1 right, 2 middle (mouse only).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseDelta();  // this frame's pointer movement

    // The pointer seen as a touch: one touch while the finger is down (and in the frame it lifts).
    static int touchCount();
    static Touch GetTouch(int index);

    // Text typed this frame (UTF-8), for input fields.
    static const std::string& inputString();

    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    // Input scripts: the axis reads `value` (clamped to -1..1) until cleared.
    static void SetAxisOverride(const std::string& name, float value);
    static void ClearAxisOverride(const std::string& name);
    static void ClearAxisOverrides();
    // The on-screen joystick writes its axes here.
    static void SetVirtualAxis(const std::string& name, float value);

    // Event queue (windowed runner, input scripts, tests).
    static void InjectPointerDown(const Vector2& screen, int button = 0);
    static void InjectPointerMove(const Vector2& screen);
    static void InjectPointerUp(const Vector2& screen, int button = 0);
    static void InjectKey(KeyCode key, bool down);
    static void InjectText(const std::string& utf8);
    // Events still waiting for a later frame.
    static int pendingEventCount();

    // Applies queued events; the frame loop's input phase calls it.
    static void BeginFrame();
    // Installs the input phase hook (done on first use of any call above).
    static void EnsureHooked();
    // Forgets every state and queued event (tests).
    static void Reset();
};

}  // namespace engine
