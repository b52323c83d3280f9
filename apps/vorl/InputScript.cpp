/*
 * Turns a JSON list of timed events into steps and replays them as injected input and overrides,
 * frame by frame. Parse reads the events through EventFields and keeps the steps, sorted by time,
 * only when the whole text is valid. Install hooks Pump into the frame loop; each Pump moves the
 * running drags, then checks the waiting taps and quits, then applies the steps that have come
 * due. Drags and waits outlast their step, so Apply queues them in _drags and _waiting for later
 * frames to finish.
 */
#include "apps/vorl/InputScript.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/storage/Files.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/tools/DevActions.h"

using namespace engine;

namespace vorlapp {
namespace {

// Names match exactly, so "space" or "a" gives nothing and Parse refuses the event. Letters and
// function keys are offsets from KeyCode::A and KeyCode::F1, which needs those codes to be
// consecutive in the enum.
std::optional<KeyCode> KeyByName(const std::string& n) {
    static const std::map<std::string, KeyCode> keys = {
        {"Space", KeyCode::Space},         {"Return", KeyCode::Return},  {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace}, {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow}, {"Tab", KeyCode::Tab}};
    if (auto it = keys.find(n); it != keys.end()) return it->second;
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'A'));
    // F1 to F12 (the developer windows' keys).
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F' && n[1] >= '1' && n[1] <= '9') {
        // "F5" gives 5 and "F10" gives 1 * 10 + 0 = 10. "F1x" gives 0 and "F13" gives 13; both
        // fail the range check and end as an unknown key.
        const int f = n.size() == 2 ? n[1] - '0' : (n[2] >= '0' && n[2] <= '9' ? (n[1] - '0') * 10 + (n[2] - '0') : 0);
        if (f >= 1 && f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (f - 1));
    }
    return std::nullopt;
}

}  // namespace

// Shared lookup of the typed readers. After the first error it returns null for every later field,
// so a run of reads needs no checks in between. Null while ok() still holds means an optional
// field was left out. The pointer leads into the event's JSON and is valid only as long as that
// is.
const nlohmann::json* EventFields::Take(const char* name, bool required, const char* expected) {
    if (!ok()) return nullptr;
    auto it = _e.find(name);
    if (it == _e.end()) {
        if (required) _error = "line " + std::to_string(_line) + ", field \"" + name + "\": missing, expected " + expected;
        return nullptr;
    }
    return &*it;
}

// An earlier error is kept, so a value check after a failed read cannot replace its message.
void EventFields::Fail(const char* name, const std::string& why) {
    if (ok()) _error = "line " + std::to_string(_line) + ", field \"" + name + "\": " + why;
}

std::string EventFields::String(const char* name) {
    const nlohmann::json* j = Take(name, true, "a string");
    if (!j) return "";
    if (!j->is_string()) {
        Fail(name, "expected a string, got " + j->dump());
        return "";
    }
    return j->get<std::string>();
}

// The fallback stands in for a missing field only: a present field of the wrong type, such as "5"
// in quotes, fails the event even when there is a fallback.
double EventFields::Number(const char* name, std::optional<double> fallback) {
    const nlohmann::json* j = Take(name, !fallback, "a number");
    if (!j) return fallback.value_or(0);
    if (!j->is_number() || !std::isfinite(j->get<double>())) {
        Fail(name, "expected a number, got " + j->dump());
        return fallback.value_or(0);
    }
    return j->get<double>();
}

bool EventFields::Bool(const char* name, std::optional<bool> fallback) {
    const nlohmann::json* j = Take(name, !fallback, "true or false");
    if (!j) return fallback.value_or(false);
    if (!j->is_boolean()) {
        Fail(name, "expected true or false, got " + j->dump());
        return fallback.value_or(false);
    }
    return j->get<bool>();
}

// Parse needs these lines for its messages and calls this only on text that has already parsed, so
// brackets are followed by depth and need no matching by kind.
std::vector<int> InputScript::EventLines(const std::string& text) {
    // Walks the JSON text: objects directly inside the top-level "events" array.
    std::vector<int> lines;
    std::vector<char> stack;  // '{' or '['
    std::string lastKey;
    bool inEvents = false;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n') ++line;
        // Strings are consumed whole, so a brace or bracket inside one does not change the depth.
        if (c == '"') {
            std::string str;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') ++line;
                else str.push_back(text[i]);
            }
            // At depth 1 a string is a key or a plain value; the last one before a '[' is the key
            // of that array.
            if (stack.size() == 1) lastKey = str;
            continue;
        }
        if (c == '{' || c == '[') {
            // In {"events": [{"at": 1}]} the depth is 2 at the event's brace. An object nested
            // inside an event sits deeper and is not counted.
            if (c == '{' && inEvents && stack.size() == 2) lines.push_back(line);
            if (c == '[' && stack.size() == 1 && stack[0] == '{' && lastKey == "events") inEvents = true;
            stack.push_back(c);
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
            // Closing an event returns to depth 2 and keeps the flag; closing the array itself
            // returns to depth 1 and clears it.
            if (stack.size() == 1) inEvents = false;
        }
    }
    return lines;
}

// The old steps go first, so a refused text leaves an empty script and not the previous one.
bool InputScript::Parse(const std::string& text) {
    _events.clear();
    _next = 0;
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // tested next.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        Log::Error("[InputScript] not a script: expected {\"events\": [...]}");
        return false;
    }
    const std::vector<int> lines = EventLines(text);
    std::vector<Step> steps;
    int index = 0;
    for (auto& e : j["events"]) {
        // EventLines counts objects only, yet the index stays in step, because the first entry
        // that is not an object ends the parse below.
        const int line = index < static_cast<int>(lines.size()) ? lines[index] : 0;
        ++index;
        if (!e.is_object()) {
            Log::Error("[InputScript] event " + std::to_string(index) + " is not an object: " + e.dump());
            return false;
        }
        EventFields f(e, line);
        Step st;
        st.at = f.Number("at");
        if (f.ok() && st.at < 0) f.Fail("at", "a time before the start");
        // The first key found in the order of this chain decides the kind: an event with both
        // "tap" and "key" is a tap.
        if (f.Has("axis")) {
            st.kind = Kind::Axis;
            st.name = f.String("axis");
            st.value = f.Number("value", 0.0);
        } else if (f.Has("clear")) {
            st.kind = Kind::Clear;
            st.name = f.String("clear");
        } else if (f.Has("tap")) {
            st.kind = Kind::Tap;
            st.name = f.String("tap");
            // Even "wait": 0 changes the tap: it then waits for the object to appear, while a tap
            // without the field looks once and warns if nothing is there.
            if (f.Has("wait")) {
                st.wait = f.Number("wait");
                if (f.ok() && *st.wait < 0) f.Fail("wait", "expected 0 or more seconds");
            }
        } else if (f.Has("type")) {
            st.kind = Kind::Type;
            st.name = f.String("type");
            st.text = f.String("text");
        } else if (f.Has("network")) {
            st.kind = Kind::Network;
            st.name = f.String("network");
            if (f.ok() && st.name != "offline" && st.name != "online" && st.name != "auto")
                f.Fail("network", "expected \"offline\", \"online\" or \"auto\", got \"" + st.name + "\"");
        } else if (f.Has("pointer")) {
            st.kind = Kind::Pointer;
            st.name = f.String("pointer");
            if (f.ok() && st.name != "down" && st.name != "move" && st.name != "up")
                f.Fail("pointer", "expected \"down\", \"move\" or \"up\", got \"" + st.name + "\"");
            st.x = f.Number("x", 0.0);
            st.y = f.Number("y", 0.0);
        } else if (f.Has("drag")) {
            st.kind = Kind::Drag;
            st.name = f.String("drag");
            st.x = f.Number("dx");
            st.y = f.Number("dy");
            st.value = f.Number("seconds");
            if (f.ok() && st.value < 0) f.Fail("seconds", "expected 0 or more");
        } else if (f.Has("key")) {
            st.kind = Kind::Key;
            const std::string name = f.String("key");
            auto key = KeyByName(name);
            if (f.ok() && !key) f.Fail("key", "unknown key \"" + name + "\"");
            st.key = key ? static_cast<int>(*key) : 0;
            st.down = f.Bool("down", true);
        } else if (f.Has("dev")) {
            st.kind = Kind::Dev;
            st.name = f.String("dev");
        } else if (f.Has("quit")) {
            st.kind = Kind::Quit;
            st.name = f.String("quit");
            st.wait = f.Number("wait", 0.0);
            if (f.ok() && *st.wait < 0) f.Fail("wait", "expected 0 or more seconds");
        } else if (f.ok()) {
            f.Fail("axis", "an event of no known kind (axis, clear, tap, pointer, key, drag, type, network, dev or quit)");
        }
        // Refused instead of ignored, so a script cannot rely on a delay that would not happen.
        if (f.ok() && f.Has("wait") && st.kind != Kind::Tap && st.kind != Kind::Quit)
            f.Fail("wait", "only a tap or a quit waits");
        if (!f.ok()) {
            Log::Error("[InputScript] " + f.error());
            return false;
        }
        steps.push_back(std::move(st));
    }
    // Stable, so events with equal times keep their order in the file, such as a pointer "down"
    // and "up" both at 6.0.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    _events = std::move(steps);
    return true;
}

bool InputScript::Load(const std::string& path) {
    auto text = Files::ReadText(path, Files::MAX_SETTINGS_BYTES);
    if (!text) {
        Log::Error("[InputScript] cannot read " + path);
        return false;
    }
    return Parse(*text);
}

// New steps come last, so a drag started in this frame makes its first move in the next one. After
// a long frame several steps may be due, and they are all applied now, in time order.
void InputScript::Pump(double now) {
    _now = now;
    PumpDrags(now);
    PumpWaitingTaps(now);
    while (_next < _events.size() && _events[_next].at <= now + 1e-9) Apply(_events[_next++]);
}

// Moves every running drag to where it is by now; a finished one is released at its end.
void InputScript::PumpDrags(double now) {
    for (size_t i = 0; i < _drags.size();) {
        const Drag& d = _drags[i];
        // A drag of -200 over 0.3 s that started at 8.0 has t = 0.5 at 8.15 and stands at -100.
        // Zero seconds gives 1 at once, which also avoids the division.
        const double t = d.seconds > 0 ? std::min(1.0, (now - d.start) / d.seconds) : 1.0;
        Vector2 p = d.from + d.by * static_cast<float>(t);
        Input::InjectPointerMove(p);
        // The last move has already put the pointer at the exact end, since t is capped at 1.
        // After the erase the next drag sits at i, so i stays.
        if (t >= 1.0 - 1e-9) {
            Input::InjectPointerUp(p);
            _drags.erase(_drags.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

namespace {
// Shown to a player: active, and no canvas group above it faded out.
bool FullyShown(GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    for (Transform* p = g->transform(); p; p = p->parent())
        if (const auto* group = p->gameObject()->GetComponent<CanvasGroup>(); group && group->alpha < 0.99f) return false;
    // Each group's alpha was tested by itself on the way up, not multiplied with the others.
    return true;
}
}  // namespace

// A waiting tap (or quit) watches its object each frame; it goes when the object has
// been ready long enough, and starts counting again when the object goes away.
void InputScript::PumpWaitingTaps(double now) {
    for (size_t i = 0; i < _waiting.size();) {
        WaitingTap& w = _waiting[i];
        // Looked up by name each frame and not kept as a pointer, since the object may not exist
        // yet or may be replaced during the wait.
        GameObject* g = GameObject::Find(w.name);
        // A button counts once it takes taps (a group fading in does not yet).
        auto* selectable = g ? g->GetComponent<Selectable>() : nullptr;
        const bool ready = w.quit ? FullyShown(g)
                                  : g && g->activeInHierarchy() && g->GetComponent<RectTransform>() &&
                                        (!selectable || selectable->IsInteractable());
        if (!ready) {
            // The time must be unbroken: with a wait of 1.0, an object ready at 9.5, gone at 10.0
            // and back at 10.2 is tapped at 11.2.
            w.activeSince = -1;
            ++i;
            continue;
        }
        if (w.activeSince < 0) w.activeSince = now;
        if (now - w.activeSince + 1e-9 >= w.wait) {
            if (w.quit) {
                Log::Info("[InputScript] " + w.name + " shown; quitting");
                Application::Quit();
            } else {
                TapObject(w.name);
            }
            // w refers into the vector, so its name and wait are used before this erase and not
            // after.
            _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Presses and releases at the object's centre within one frame, so the tap goes through the normal
// pointer input and not straight to the button.
void InputScript::TapObject(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    auto* rect = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        Log::Warning("[InputScript] no active interface object named " + name + " to tap");
        return;
    }
    Vector2 p = RectTransformUtility::ScreenCenter(rect);
    Input::InjectPointerDown(p);
    Input::InjectPointerUp(p);
}

void InputScript::Install() {
    // A nonzero _hook means installed, so a second call does not pump twice per frame. The hook
    // holds this, so the script must stay where it is until the destructor removes it.
    if (!_hook) _hook = FrameLoop::AddHook(FramePhase::Input, [this] { Pump(FrameLoop::realtime()); });
}

InputScript::~InputScript() {
    if (_hook) FrameLoop::RemoveHook(_hook);
}

// A name that is not found only logs a warning and ends this step; the replay goes on with the
// next.
void InputScript::Apply(const Step& e) {
    switch (e.kind) {
        case Kind::Axis: Input::SetAxisOverride(e.name, static_cast<float>(e.value)); break;
        case Kind::Clear: Input::ClearAxisOverride(e.name); break;
        case Kind::Tap:
            if (e.wait) {
                _waiting.push_back({e.name, *e.wait, -1, false});
                // Checked at once, so an object that is already ready with a wait of 0 is tapped
                // in this frame.
                PumpWaitingTaps(_now);
            } else {
                TapObject(e.name);
            }
            break;
        case Kind::Type: {
            GameObject* g = GameObject::Find(e.name);
            auto* field = g ? g->GetComponent<InputField>() : nullptr;
            if (!field) {
                Log::Warning("[InputScript] no active input field named " + e.name + " to type into");
                return;
            }
            // The text is set between activation and deactivation, so the field goes through a
            // whole edit as if typed by a player.
            field->ActivateInputField();
            field->set_text(e.text);
            field->DeactivateInputField();
            break;
        }
        case Kind::Network:
            if (e.name == "offline") Network::SetReachabilityOverride(NetworkReachability::NotReachable);
            else if (e.name == "online") Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
            else Network::SetReachabilityOverride(std::nullopt);
            break;
        case Kind::Pointer: {
            Vector2 p(static_cast<float>(e.x), static_cast<float>(e.y));
            if (e.name == "down") Input::InjectPointerDown(p);
            else if (e.name == "move") Input::InjectPointerMove(p);
            else Input::InjectPointerUp(p);
            break;
        }
        case Kind::Key: Input::InjectKey(static_cast<KeyCode>(e.key), e.down); break;
        case Kind::Dev: Quobix::Tools::DevActions::Run(e.name); break;
        case Kind::Quit:
            // Shares the queue of the waiting taps; the last value marks the entry as a quit,
            // which tests for being shown instead of for taking taps.
            _waiting.push_back({e.name, e.wait.value_or(0.0), -1, true});
            PumpWaitingTaps(_now);
            break;
        case Kind::Drag: {
            GameObject* g = GameObject::Find(e.name);
            auto* rect = g ? g->GetComponent<RectTransform>() : nullptr;
            if (!rect) {
                Log::Warning("[InputScript] no active interface object named " + e.name + " to drag");
                return;
            }
            Drag d;
            // Counted from the frame that presses, not from the event's "at", so a late frame does
            // not shorten the drag.
            d.start = _now;
            d.seconds = e.value;
            // Taken once: the path stays fixed even if the object moves along with the pointer.
            d.from = RectTransformUtility::ScreenCenter(rect);
            d.by = Vector2(static_cast<float>(e.x), static_cast<float>(e.y));
            Input::InjectPointerDown(d.from);
            _drags.push_back(d);  // moves and the release come in the following frames
            break;
        }
    }
}

}  // namespace vorlapp
