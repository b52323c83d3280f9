/*
 * Keeps one process-wide match request (mode, map, autopilot) and turns it into a loaded mode
 * scene. Configure arms the request, TakeFirstVisitMode hands the mode out once, and StartMatch
 * resolves the mode, settles the map and loads the scene. The managers are looked up at each use:
 * without a GameModeManager no match starts, while without a MapManager the scene loads with no
 * map chosen here.
 */
#include "game/match/modes/ModeLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/foundation/PlayerData.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/match/modes/MatchReport.h"

namespace {

struct State {
    std::string mode;
    std::string map;
    bool autopilot = false;
    bool launched = false;
};
State& S() {
    static State s;
    return s;
}

}  // namespace

void ModeLauncher::Configure(const std::string& modeId, bool autopilot) {
    S().mode = modeId;
    S().autopilot = autopilot;
    // Arms the one-shot again, so the next TakeFirstVisitMode can hand out the mode. A map
    // requested earlier is kept.
    S().launched = false;
    MatchReport::AddReportSections();
}

std::optional<std::string> ModeLauncher::TakeFirstVisitMode() {
    if (S().launched || S().mode.empty()) return std::nullopt;
    S().launched = true;
    return S().mode;
}

GameModeManager::Mode ModeLauncher::ResolveMode(const std::string& modeId) {
    GameModeManager* modes = GameModeManager::Instance();
    if (!modes) {
        engine::Log::Error("[ModeLauncher] no GameModeManager in the loaded scenes; staying home");
        return nullptr;
    }
    GameModeManager::Mode mode = modes->GetModeWithId(modeId);
    if (!mode) {
        engine::Log::Error("[ModeLauncher] no mode '" + modeId + "' and no default mode; staying home");
        return nullptr;
    }
    // The record may be the default one, so the scene check and the callers use its own id and
    // scene, not modeId.
    if (mode->id != modeId)
        engine::Log::Warning("[ModeLauncher] no mode '" + modeId + "'; playing the default mode '" + mode->id + "'");
    if (engine::SceneManager::BuildIndexOf(mode->gameScene) < 0) {
        engine::Log::Error("[ModeLauncher] the scene '" + mode->gameScene + "' of mode '" + mode->id +
                           "' is not in the build list; staying home");
        return nullptr;
    }
    return mode;
}

bool ModeLauncher::Autopilot() { return S().autopilot; }
void ModeLauncher::SetAutopilot(bool on) { S().autopilot = on; }
const std::string& ModeLauncher::RequestedMode() { return S().mode; }
void ModeLauncher::SetRequestedMap(const std::string& mapId) { S().map = mapId; }
const std::string& ModeLauncher::RequestedMap() { return S().map; }

void ModeLauncher::ApplyRequestedMap() {
    MapManager* maps = MapManager::Instance();
    if (!maps || S().map.empty()) return;
    MapManager::MapRecord map = maps->GetMapWithId(S().map);
    if (map && map->id != S().map)
        engine::Log::Warning("[ModeLauncher] no map '" + S().map + "'; playing the default map '" + map->id + "'");
    // With no record at all this sets a null map; StartMatch then finds no current map and has one
    // drawn.
    maps->SetCurrentMap(map);
}

bool ModeLauncher::StartMatch(const std::string& modeId) {
    GameModeManager::Mode mode = ResolveMode(modeId);
    if (!mode) return false;
    // Nothing is changed before this point, so a failed resolve leaves the current mode and map
    // alone. ResolveMode gave a record, so the manager exists.
    GameModeManager::Instance()->SetCurrentMode(mode);
    if (MapManager* maps = MapManager::Instance()) {
        ApplyRequestedMap();
        if (!maps->CurrentMap()) maps->PrepareNextMap(false);
        if (maps->CurrentMap()) {
            PlayerData::Instance()->SetLastMap(maps->CurrentMap()->id);
            PlayerData::Instance()->SaveData();
        }
    }
    engine::Log::Info("[ModeLauncher] starting a match of mode " + mode->id);
    engine::SceneManager::LoadScene(mode->gameScene);
    return true;
}

void ModeLauncher::Reset() { S() = State{}; }
