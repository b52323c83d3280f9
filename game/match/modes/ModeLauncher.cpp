#include "game/match/modes/ModeLauncher.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/foundation/PlayerData.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/match/modes/MatchReport.h"

namespace {

constexpr int HOME_SCENE = 1;

struct State {
    std::string mode;
    std::string map;
    bool autopilot = false;
    bool launched = false;
    engine::EventToken token = 0;
    bool subscribed = false;
};
State& S() {
    static State s;
    return s;
}

// Starts the match on the home scene's first frame, after every home object has had its
// creation steps, as a tap on its play button would.
class PendingLaunch : public engine::MonoBehaviour {
public:
    void Start() override {
        ModeLauncher::StartMatch(S().mode);
        engine::GameObject::Destroy(gameObject());
    }
};

void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode) {
    if (S().launched || S().mode.empty() || !scene || scene->buildIndex() != HOME_SCENE) return;
    S().launched = true;
    engine::GameObject::Create("ModeLauncher")->AddComponent<PendingLaunch>();
}

}  // namespace

void ModeLauncher::Configure(const std::string& modeId, bool autopilot) {
    S().mode = modeId;
    S().autopilot = autopilot;
    MatchReport::AddReportSections();
    if (!modeId.empty() && !S().subscribed) {
        S().token = engine::SceneManager::sceneLoaded.Subscribe(&OnSceneLoaded);
        S().subscribed = true;
    }
}

bool ModeLauncher::Autopilot() { return S().autopilot; }
void ModeLauncher::SetAutopilot(bool on) { S().autopilot = on; }
const std::string& ModeLauncher::RequestedMode() { return S().mode; }
void ModeLauncher::SetRequestedMap(const std::string& mapId) { S().map = mapId; }
const std::string& ModeLauncher::RequestedMap() { return S().map; }

bool ModeLauncher::StartMatch(const std::string& modeId) {
    GameModeManager* modes = GameModeManager::Instance();
    if (!modes) {
        engine::Log::Error("[ModeLauncher] no GameModeManager in the loaded scenes; staying home");
        return false;
    }
    GameModeManager::Mode mode = modes->GetModeWithId(modeId);
    if (!mode) {
        engine::Log::Error("[ModeLauncher] no mode '" + modeId + "' and no default mode; staying home");
        return false;
    }
    if (mode->id != modeId)
        engine::Log::Warning("[ModeLauncher] no mode '" + modeId + "'; playing the default mode '" + mode->id + "'");
    if (engine::SceneManager::BuildIndexOf(mode->gameScene) < 0) {
        engine::Log::Error("[ModeLauncher] the scene '" + mode->gameScene + "' of mode '" + mode->id +
                           "' is not in the build list; staying home");
        return false;
    }
    modes->SetCurrentMode(mode);
    if (MapManager* maps = MapManager::Instance()) {
        if (!S().map.empty()) {
            MapManager::MapRecord map = maps->GetMapWithId(S().map);
            if (map && map->id != S().map)
                engine::Log::Warning("[ModeLauncher] no map '" + S().map + "'; playing the default map '" + map->id + "'");
            maps->SetCurrentMap(map);
        }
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

void ModeLauncher::Reset() {
    if (S().subscribed) engine::SceneManager::sceneLoaded.Unsubscribe(S().token);
    S() = State{};
}
