#include "game/tools/DebugManager.h"

#include <imgui.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/match/BaseGameManager.h"
#include "engine/input/Input.h"
#include "engine/render/DevGui.h"
#include "game/tools/CheatsManager.h"
#include "game/tools/DevActions.h"
#include "game/tools/FPSDisplay.h"

namespace Quobix::Tools {

void DebugManager::Awake() {
    if (!Instance.Keep(this)) return;  // a second root destroys itself
    _cheats = gameObject()->AddComponent<CheatsManager>();
    _fps = gameObject()->AddComponent<FPSDisplay>();
    _fps->set_enabled(false);
    DevActions::Register("Cheats.KillYourself", [this] { _cheats->KillYourself(); });
    DevActions::Register("Cheats.MaxSize", [this] { _cheats->MaxSize(); });
    DevActions::Register("Cheats.MinSize", [this] { _cheats->MinSize(); });
    DevActions::Register("Cheats.FinishGame", [this] { _cheats->FinishGame(); });
    DevActions::Register("Cheats.StartBlackVorl", [this] { _cheats->StartBlackVorl(); });
    DevActions::Register("DebugManager.Cheats", [this] { ToggleCheats(); });
    DevActions::Register("DebugManager.FPSDisplay", [this] { ToggleFPS(); });
}

void DebugManager::OnDestroy() {
    if (Instance() != this) return;
    Instance.Clear(this);
    if (_cheatsWindow) engine::DevGui::RemoveWindow(_cheatsWindow);
    for (const char* name : {"Cheats.KillYourself", "Cheats.MaxSize", "Cheats.MinSize", "Cheats.FinishGame",
                             "Cheats.StartBlackVorl", "DebugManager.Cheats", "DebugManager.FPSDisplay"})
        DevActions::Unregister(name);
}

std::vector<double>& DebugManager::MatchEnds() {
    static auto* ends = new std::vector<double>();
    return *ends;
}

void DebugManager::Update() {
    if (BaseGameManager* match = BaseGameManager::Instance(); match && match->HasGameEnded() && match != _endedMatch) {
        _endedMatch = match;
        MatchEnds().push_back(engine::Time::time());
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) ToggleCheats();
    if (engine::Input::GetKeyDown(engine::KeyCode::F4)) ToggleFPS();
}

void DebugManager::ToggleCheats() {
    if (_cheatsWindow) {
        engine::DevGui::RemoveWindow(_cheatsWindow);
        _cheatsWindow = 0;
        return;
    }
    engine::Ref<DebugManager> self(this);
    _cheatsWindow = engine::DevGui::AddWindow([self] {
        if (self) self->DrawCheats();
    });
}

void DebugManager::ToggleFPS() { _fps->set_enabled(!_fps->enabled()); }

std::vector<std::string> DebugManager::OpenWindows() const {
    std::vector<std::string> out;
    if (_cheatsWindow) out.emplace_back("Cheats");
    if (_fps && _fps->enabled()) out.emplace_back("FPSDisplay");
    return out;
}

void DebugManager::DrawCheats() {
    ImGui::SetNextWindowPos(ImVec2(20, 60), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(260, 220), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Cheats")) {
        struct Button {
            const char* label;
            const char* action;
        } buttons[] = {{"Kill yourself", "Cheats.KillYourself"}, {"Max size", "Cheats.MaxSize"},
                       {"Min size", "Cheats.MinSize"},           {"Finish game", "Cheats.FinishGame"},
                       {"Start power mode", "Cheats.StartBlackVorl"}};
        for (const auto& b : buttons)
            if (ImGui::Button(b.label, ImVec2(-1, 0))) DevActions::Run(b.action);
    }
    ImGui::End();
}

}  // namespace Quobix::Tools
