#pragma once
// Headless input scripts (--input FILE): taps on named buttons, pointer and key events,
// and joystick axes, each at a time in seconds since start (unscaled, so a paused game
// still takes taps). JSON:
//   {"events": [{"at": 1.0, "axis": "Horizontal", "value": 0.7},
//               {"at": 4.0, "clear": "Horizontal"},
//               {"at": 5.0, "tap": "PlayButton"},
//               {"at": 6.0, "pointer": "down", "x": 270, "y": 480},
//               {"at": 7.0, "key": "Space", "down": true},
//               {"at": 8.0, "drag": "Pager", "dx": -200, "dy": 0, "seconds": 0.3},
//               {"at": 9.0, "tap": "ContinueButton", "wait": 1.0},
//               {"at": 10.0, "type": "PseudoField", "text": "Zed"},
//               {"at": 11.0, "network": "offline"},
//               {"at": 12.0, "dev": "Cheats.MaxSize"},
//               {"at": 13.0, "quit": "GameOver", "wait": 1.0}]}
// A "dev" event presses a developer button by its action name (with --dev).
// A drag presses at the named object's centre, moves by (dx, dy) pixels over the seconds
// and releases there. A tap with "wait" taps once the object has been active (and, for a
// button, interactable) for that many seconds, from "at" on, however long it takes to
// appear. "type" sets the text of the named input field and ends its edit. "network"
// forces the device "offline" or "online", or gives it back to its interfaces ("auto").
// "quit" ends the run once the named object has been shown (active, not faded out) for
// "wait" seconds (0 if left out), from "at" on: a screenshot or report of a state reached,
// not of a moment on a clock that a loaded machine falls behind.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace vorlapp {

// Reads one event's fields with their types checked; the first wrong field is kept as
// the error ("line 3, field \"x\": expected a number, got \"left\""), so a script is
// refused when it is read, never at replay. Every kind of event reads its fields here.
class EventFields {
public:
    EventFields(const nlohmann::json& event, int line) : _e(event), _line(line) {}
    bool Has(const char* name) const { return _e.contains(name); }
    std::string String(const char* name);  // required
    double Number(const char* name, std::optional<double> fallback = std::nullopt);  // finite
    bool Bool(const char* name, std::optional<bool> fallback = std::nullopt);
    // Fails the event on `name` with `why` (for values of the right type that mean nothing).
    void Fail(const char* name, const std::string& why);
    bool ok() const { return _error.empty(); }
    const std::string& error() const { return _error; }

private:
    const nlohmann::json* Take(const char* name, bool required, const char* expected);
    const nlohmann::json& _e;
    int _line;
    std::string _error;
};

class InputScript {
public:
    InputScript() = default;
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;
    ~InputScript();
    // False (with a logged reason) when the text is not a valid script; nothing is installed then.
    bool Parse(const std::string& text);
    bool Load(const std::string& path);
    // Sends the events whose time has come; called once per frame before input is read.
    void Pump(double now);
    // Hooks Pump into the frame loop's input phase.
    void Install();
    size_t remaining() const { return _events.size() - _next; }

    enum class Kind { Axis, Clear, Tap, Pointer, Key, Drag, Type, Network, Dev, Quit };
    struct Step {
        double at = 0;
        Kind kind = Kind::Tap;
        std::string name;  // axis, button, field, network state, pointer phase ("down", "move", "up") or developer action
        std::string text;  // typed text
        std::optional<double> wait;  // taps and quits: seconds the object must have been ready
        double value = 0, x = 0, y = 0;  // drags: x, y move by (dx, dy) over `value` seconds
        int key = 0;
        bool down = true;
    };
    // The line (from 1) of each event object of the "events" array, in order.
    static std::vector<int> EventLines(const std::string& text);

private:
    void Apply(const Step& e);
    struct Drag {
        double start = 0, seconds = 0;
        engine::Vector2 from{0}, by{0};
    };
    void PumpDrags(double now);
    struct WaitingTap {
        std::string name;
        double wait = 0;
        double activeSince = -1;  // -1: not seen ready yet
        bool quit = false;  // quits the run instead of tapping
    };
    void PumpWaitingTaps(double now);
    static void TapObject(const std::string& name);
    std::vector<WaitingTap> _waiting;
    std::vector<Drag> _drags;
    double _now = 0;  // the time Pump was called with
    std::vector<Step> _events;
    size_t _next = 0;
    int _hook = 0;
};

}  // namespace vorlapp
