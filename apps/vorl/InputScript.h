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
//               {"at": 11.0, "network": "offline"}]}
// A drag presses at the named object's centre, moves by (dx, dy) pixels over the seconds
// and releases there. A tap with "wait" taps once the object has been active (and, for a
// button, interactable) for that many seconds (from "at" on, however long it takes to appear). "type" sets the text of
// the named input field and ends its edit. "network" forces the device offline or online,
// or gives it back to its interfaces ("auto").
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace vorlapp {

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

private:
    struct Step {
        double at = 0;
        nlohmann::json event;
    };
    void Apply(const nlohmann::json& e);
    static bool ValidDrag(const nlohmann::json& e);
    // The reason an event of a kind this reader checks is malformed, or empty.
    static std::string Malformed(const nlohmann::json& e);
    struct WaitingTap {
        std::string name;
        double wait = 0;
        double activeSince = -1;  // -1: not seen active yet
    };
    void PumpWaitingTaps(double now);
    static void TapObject(const std::string& name);
    std::vector<WaitingTap> _waiting;
    struct Drag {
        double start = 0, seconds = 0;
        engine::Vector2 from{0}, by{0};
    };
    void PumpDrags(double now);
    std::vector<Step> _events;
    std::vector<Drag> _drags;
    double _now = 0;  // the time Pump was called with
    size_t _next = 0;
    int _hook = 0;
};

}  // namespace vorlapp
