#include "apps/vorl/InputScript.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/net/Network.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/storage/Files.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace vorlapp {
namespace {

std::optional<KeyCode> KeyByName(const std::string& n) {
    static const std::map<std::string, KeyCode> keys = {
        {"Space", KeyCode::Space},         {"Return", KeyCode::Return},  {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace}, {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow}, {"Tab", KeyCode::Tab}};
    if (auto it = keys.find(n); it != keys.end()) return it->second;
    if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'A'));
    return std::nullopt;
}

}  // namespace

bool InputScript::Parse(const std::string& text) {
    _events.clear();
    _next = 0;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        Log::Error("[InputScript] not a script: expected {\"events\": [...]}");
        return false;
    }
    for (auto& e : j["events"]) {
        if (!e.is_object() || !e.contains("at") || !e["at"].is_number()) {
            Log::Error("[InputScript] every event needs a number \"at\": " + e.dump());
            _events.clear();
            return false;
        }
        if (e.contains("drag") && !ValidDrag(e)) {
            Log::Error("[InputScript] a drag needs a string \"drag\" and numbers \"dx\", \"dy\" and \"seconds\" "
                       "(0 or more): " + e.dump());
            _events.clear();
            return false;
        }
        if (std::string why = Malformed(e); !why.empty()) {
            Log::Error("[InputScript] " + why + ": " + e.dump());
            _events.clear();
            return false;
        }
        _events.push_back({e["at"].get<double>(), e});
    }
    std::stable_sort(_events.begin(), _events.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
    return true;
}

bool InputScript::Load(const std::string& path) {
    auto text = Files::ReadText(path);
    if (!text) {
        Log::Error("[InputScript] cannot read " + path);
        return false;
    }
    return Parse(*text);
}

bool InputScript::ValidDrag(const nlohmann::json& e) {
    if (!e["drag"].is_string()) return false;
    for (const char* k : {"dx", "dy", "seconds"})
        if (!e.contains(k) || !e[k].is_number()) return false;
    const double s = e["seconds"].get<double>();
    return std::isfinite(s) && s >= 0 && std::isfinite(e["dx"].get<double>()) && std::isfinite(e["dy"].get<double>());
}

std::string InputScript::Malformed(const nlohmann::json& e) {
    auto finiteNonNegative = [](const nlohmann::json& v) {
        return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0;
    };
    if (e.contains("wait")) {
        if (!e.contains("tap")) return "\"wait\" belongs to a tap";
        if (!finiteNonNegative(e["wait"])) return "\"wait\" needs a number of seconds (0 or more)";
    }
    if (e.contains("tap") && !e["tap"].is_string()) return "a tap needs a string \"tap\"";
    if (e.contains("type") && (!e["type"].is_string() || !e.contains("text") || !e["text"].is_string()))
        return "a typed text needs strings \"type\" (the field) and \"text\"";
    if (e.contains("network")) {
        const auto& n = e["network"];
        if (!n.is_string() || (n != "offline" && n != "online" && n != "auto"))
            return "\"network\" is \"offline\", \"online\" or \"auto\"";
    }
    return {};
}

void InputScript::Pump(double now) {
    _now = now;
    PumpDrags(now);
    PumpWaitingTaps(now);
    while (_next < _events.size() && _events[_next].at <= now + 1e-9) Apply(_events[_next++].event);
}

// Moves every running drag to where it is by now; a finished one is released at its end.
void InputScript::PumpDrags(double now) {
    for (size_t i = 0; i < _drags.size();) {
        const Drag& d = _drags[i];
        const double t = d.seconds > 0 ? std::min(1.0, (now - d.start) / d.seconds) : 1.0;
        Vector2 p = d.from + d.by * static_cast<float>(t);
        Input::InjectPointerMove(p);
        if (t >= 1.0 - 1e-9) {
            Input::InjectPointerUp(p);
            _drags.erase(_drags.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// A waiting tap watches its object each frame; it goes when the object has been active
// long enough, and starts counting again when the object goes away.
void InputScript::PumpWaitingTaps(double now) {
    for (size_t i = 0; i < _waiting.size();) {
        WaitingTap& w = _waiting[i];
        GameObject* g = GameObject::Find(w.name);
        // A button counts once it takes taps (a group fading in does not yet).
        auto* selectable = g ? g->GetComponent<Selectable>() : nullptr;
        const bool active = g && g->activeInHierarchy() && g->GetComponent<RectTransform>() &&
                            (!selectable || selectable->IsInteractable());
        if (!active) {
            w.activeSince = -1;
            ++i;
            continue;
        }
        if (w.activeSince < 0) w.activeSince = now;
        if (now - w.activeSince + 1e-9 >= w.wait) {
            TapObject(w.name);
            _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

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
    if (!_hook) _hook = FrameLoop::AddHook(FramePhase::Input, [this] { Pump(FrameLoop::realtime()); });
}

InputScript::~InputScript() {
    if (_hook) FrameLoop::RemoveHook(_hook);
}

void InputScript::Apply(const nlohmann::json& e) {
    if (e.contains("axis")) {
        Input::SetAxisOverride(e["axis"].get<std::string>(), e.value("value", 0.f));
    } else if (e.contains("clear")) {
        Input::ClearAxisOverride(e["clear"].get<std::string>());
    } else if (e.contains("tap") && e.contains("wait")) {
        _waiting.push_back({e["tap"].get<std::string>(), e["wait"].get<double>(), -1});
        PumpWaitingTaps(_now);
    } else if (e.contains("tap")) {
        TapObject(e["tap"].get<std::string>());
    } else if (e.contains("type")) {
        const std::string name = e["type"].get<std::string>();
        GameObject* g = GameObject::Find(name);
        auto* field = g ? g->GetComponent<InputField>() : nullptr;
        if (!field) {
            Log::Warning("[InputScript] no active input field named " + name + " to type into");
            return;
        }
        field->ActivateInputField();
        field->set_text(e["text"].get<std::string>());
        field->DeactivateInputField();
    } else if (e.contains("network")) {
        const std::string n = e["network"].get<std::string>();
        if (n == "offline") Network::SetReachabilityOverride(NetworkReachability::NotReachable);
        else if (n == "online") Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        else Network::SetReachabilityOverride(std::nullopt);
    } else if (e.contains("drag")) {
        const std::string name = e["drag"].get<std::string>();
        GameObject* g = GameObject::Find(name);
        auto* rect = g ? g->GetComponent<RectTransform>() : nullptr;
        if (!rect) {
            Log::Warning("[InputScript] no active interface object named " + name + " to drag");
            return;
        }
        Drag d;
        d.start = _now;
        d.seconds = e["seconds"].get<double>();
        d.from = RectTransformUtility::ScreenCenter(rect);
        d.by = Vector2(e["dx"].get<float>(), e["dy"].get<float>());
        Input::InjectPointerDown(d.from);
        _drags.push_back(d);  // moves and the release come in the following frames
    } else if (e.contains("pointer")) {
        Vector2 p(e.value("x", 0.f), e.value("y", 0.f));
        const std::string kind = e["pointer"].get<std::string>();
        if (kind == "down") Input::InjectPointerDown(p);
        else if (kind == "move") Input::InjectPointerMove(p);
        else if (kind == "up") Input::InjectPointerUp(p);
        else Log::Warning("[InputScript] unknown pointer event " + kind);
    } else if (e.contains("key")) {
        auto key = KeyByName(e["key"].get<std::string>());
        if (!key) {
            Log::Warning("[InputScript] unknown key " + e["key"].get<std::string>());
            return;
        }
        Input::InjectKey(*key, e.value("down", true));
    } else {
        Log::Warning("[InputScript] event of no known kind: " + e.dump());
    }
}

}  // namespace vorlapp
