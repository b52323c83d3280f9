#include "game/tools/DevTools.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "game/tools/CheatsManager.h"
#include "game/tools/DebugManager.h"

namespace Quobix::Tools {

namespace {
bool _enabled = false;
}

bool DevTools::enabled() { return _enabled; }

void DevTools::Enable() {
    if (_enabled) return;
    _enabled = true;
    engine::FrameLoop::AddHook(engine::FramePhase::Input, [] {
        if (!DebugManager::Instance) engine::GameObject::Create("DebugManager")->AddComponent<DebugManager>();
    });
    engine::RunReport::AddSection("dev", [] {
        nlohmann::ordered_json dev;
        auto windows = nlohmann::ordered_json::array();
        if (DebugManager::Instance)
            for (const auto& w : DebugManager::Instance->OpenWindows()) windows.push_back(w);
        dev["windows"] = windows;
        auto cheats = nlohmann::ordered_json::array();
        for (const auto& u : CheatsManager::Applied())
            cheats.push_back({{"name", u.name}, {"at", u.at}, {"level", u.level}});
        dev["cheats"] = cheats;
        dev["matchEnds"] = DebugManager::MatchEnds();
        return dev;
    });
}

}  // namespace Quobix::Tools
