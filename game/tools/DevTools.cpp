/*
 * Turns the developer tools on and reports their state. Enable sets the flag and installs two
 * callbacks: an Input-phase hook that creates the DebugManager, and a report section that reads
 * whatever the manager, its console and the cheats hold when it is called. Both work through
 * DebugManager::Instance and allow for it being null.
 */
#include "game/tools/DevTools.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "game/tools/CheatsManager.h"
#include "game/tools/ConfigModelConsole.h"
#include "game/tools/DebugManager.h"

namespace Quobix::Tools {

namespace {
bool _enabled = false;
}

bool DevTools::enabled() { return _enabled; }

namespace {
// `target` is the JSON key for the transfer's target: uploads pass "key" and imports pass "url",
// so the two lists differ only in that member.
nlohmann::ordered_json Transfers(const std::vector<Config::ConfigModelConsole::Transfer>& list, const char* target) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& t : list)
        out.push_back({{"name", t.name}, {target, t.target}, {"done", t.done}, {"error", t.error}});
    return out;
}

// Without a manager or console the same keys are written with storage None and empty values, so a
// reader of the report finds them either way.
nlohmann::ordered_json ConsoleReport() {
    nlohmann::ordered_json c;
    Config::ConfigModelConsole* console = DebugManager::Instance ? DebugManager::Instance->console() : nullptr;
    c["storage"] = Config::ConfigModelConsole::StorageName(console ? console->storage()
                                                                   : Config::ConfigModelConsole::Storage::None);
    c["variants"] = console ? console->variantFiles : std::vector<std::string>{};
    c["variantName"] = console ? console->variantInputField.text : std::string();
    c["uploads"] = Transfers(console ? console->uploads() : std::vector<Config::ConfigModelConsole::Transfer>{}, "key");
    c["imports"] = Transfers(console ? console->imports() : std::vector<Config::ConfigModelConsole::Transfer>{}, "url");
    c["tables"] = console ? console->modelDropdown.options : std::vector<std::string>{};
    return c;
}
}  // namespace

void DevTools::Enable() {
    // A second call would add a second hook and a second "dev" section.
    if (_enabled) return;
    _enabled = true;
    engine::FrameLoop::AddHook(engine::FramePhase::Input, [] {
        // The hook stays installed and tests Instance on every run, so it creates a manager only
        // while none is set.
        if (!DebugManager::Instance) engine::GameObject::Create("DebugManager")->AddComponent<DebugManager>();
    });
    engine::RunReport::AddSection("dev", [] {
        nlohmann::ordered_json dev;
        auto windows = nlohmann::ordered_json::array();
        if (DebugManager::Instance)
            for (const auto& w : DebugManager::Instance->OpenWindows()) windows.push_back(w);
        dev["windows"] = windows;
        dev["console"] = ConsoleReport();
        auto cheats = nlohmann::ordered_json::array();
        for (const auto& u : CheatsManager::Applied())
            cheats.push_back({{"name", u.name}, {"at", u.at}, {"level", u.level}});
        dev["cheats"] = cheats;
        dev["matchEnds"] = DebugManager::MatchEnds();
        return dev;
    });
}

}  // namespace Quobix::Tools
