/*
 * Holds the shared steps that bring a match from its loading screen to a spawned user. LoadGame
 * drives them: it picks the map, loads its scene on top of the current one, takes a spawn set,
 * builds the user's vorl on the first point and reports back through the callbacks in steps. When
 * one of these steps fails, ReturnHome loads the home scene, the coroutine ends and the later
 * callbacks do not run. Countdown, BotSkins and FollowLevel stand apart from that chain.
 */
#include "game/match/modes/MatchSetup.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/foundation/App.h"
#include "game/foundation/FisherYatesRandom.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/match/BaseGameManager.h"
#include "game/home/SkinManager.h"
#include "game/home/SkinParameters.h"
#include "game/match/CameraManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "game/match/TransparencyManager.h"
#include "game/match/UICountdown.h"
#include "game/match/UILoading.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"
#include "game/match/modes/AutopilotController.h"
#include "game/match/modes/ModeLauncher.h"

using namespace engine;

namespace MatchSetup {

namespace {
constexpr int BOOT_SCENE = 0;
constexpr int HOME_SCENE = 1;
std::string Tag(const char* who) { return std::string("[") + who + ":LoadGameCoroutine] "; }
}  // namespace

// Loading the scene does not stop the caller, which must return straight after this.
void ReturnHome(const char* who, const std::string& why) {
    Log::Error(Tag(who) + why + "; back home");
    SceneManager::LoadScene(HOME_SCENE);
}

std::shared_ptr<const MapParameters> MapToLoad(const char* who) {
    MapManager* maps = MapManager::Instance();
    MapManager::MapRecord map = maps ? maps->CurrentMap() : nullptr;
    // A negative build index means the scene is not in the build. The default map is put to the
    // same test below, so a bad default leads home instead of into a failed load.
    if (maps && (!map || SceneManager::BuildIndexOf(map->gameScene) < 0)) {
        Log::Warning(Tag(who) + "the current map cannot be loaded; using the default map");
        map = maps->references.defaultMap;
    }
    if (!map || SceneManager::BuildIndexOf(map->gameScene) < 0) {
        ReturnHome(who, "no map scene to load");
        return nullptr;
    }
    return map;
}

// On false a scene change has already been requested, so the caller should not go on with its own
// set-up.
bool BootIfAlone(const char* who) {
    if (App::Instance()) return true;
    Log::Warning(std::string("[") + who + ":Awake] no application object; starting from the boot scene");
    SceneManager::LoadScene(BOOT_SCENE);
    return false;
}

void PrepareLoading(UILoading* loading, const std::string& tips) {
    if (!loading) return;
    loading->SetTips(tips);
    if (MapManager* maps = MapManager::Instance(); maps && maps->CurrentMap())
        loading->SetLoadingImage(maps->CurrentMap()->loadingSprite);
    if (GameModeManager* modes = GameModeManager::Instance(); modes && modes->CurrentMode())
        loading->SetModeDescription(modes->CurrentMode()->loadingTitle, modes->CurrentMode()->loadingDescription);
}

// The reference out is held across waits, so the variable behind it must live until the coroutine
// ends.
Routine LoadGame(Ref<Map>& out, LoadSteps steps) {
    auto map = MapToLoad(steps.who);
    if (!map) co_return;
    // The panel is asked for again after a wait, because it may have been destroyed meanwhile.
    auto panel = [&steps]() -> UILoading* { return steps.loading ? steps.loading() : nullptr; };
    UILoading* loading = panel();
    auto op = SceneManager::LoadSceneAsync(map->gameScene, LoadSceneMode::Additive);
    while (op && !op->isDone()) {
        // Scene loading fills the first 80% of the bar: a progress of 0.5 shows as 0.4. The bar
        // moves to 0.9 once the scene is loaded and to 1 once the user is spawned.
        if (loading) loading->UpdateLoading(op->progress() * 0.8f);
        co_await WaitForSeconds(0.2f);
        loading = panel();
    }
    if (steps.loaded) steps.loaded();
    if (loading) loading->UpdateLoading(0.9f);
    co_await WaitForSeconds(1.f);

    std::vector<Ref<Transform>> points = TakeSpawnSet(steps.who, out);
    if (points.empty()) co_return;
    if (static_cast<int>(points.size()) < steps.vorls)
        Log::Warning(Tag(steps.who) + "the spawn set has " + std::to_string(points.size()) + " points for " +
                     std::to_string(steps.vorls) + " vorls; some share a point");
    // The points come shuffled, so the first is a random place. The spawned callback gets the
    // whole list, this point included.
    Vorl* user = SpawnUser(steps.vorlTemplate, points[0]->position(), steps.userLayer, steps.who);
    if (!user) {
        ReturnHome(steps.who, "the vorl template built no vorl");
        co_return;
    }
    if (steps.spawned) steps.spawned(user, points);

    if ((loading = panel())) loading->UpdateLoading(1.f);
    co_await WaitForSeconds(1.f);
    if (steps.ready) steps.ready();
}

void PlaceExtras(BaseGameManager& match) {
    GameModeManager* modes = GameModeManager::Instance();
    // Having no mode manager counts as not being an event match.
    if (!(modes && modes->IsModeEvent())) match.DisableEventObjects();
    match.InitExtra();
}

// The numbers 3, 2 and 1 stand for a second each, so start runs after 3 s and the panel hides half
// a second later. start runs even when the panel is null or was destroyed on the way.
Routine Countdown(UICountdown* countdown, std::function<void()> start) {
    Ref<UICountdown> cd(countdown);
    if (cd) cd->Show();
    for (int n = 3; n >= 1; --n) {
        if (cd) cd->SetCountdown(n);
        co_await WaitForSeconds(1.f);
    }
    if (cd) cd->SetCountdown(0);
    if (start) start();
    co_await WaitForSeconds(0.5f);
    if (cd) cd->Hide();
}

std::vector<Ref<Transform>> TakeSpawnSet(const char* who, Ref<Map>& out) {
    Map* found = GameObject::FindObjectOfType<Map>();
    if (!found || found->spawnPoints.empty()) {
        ReturnHome(who, "the map scene has no map or no spawn points");
        return {};
    }
    // Set before the points are known, so callers must judge success by the returned list and not
    // by this value.
    out = found;
    found->Rotate(static_cast<float>(Random::Range(0, 4)) * 90.f);
    std::vector<Ref<Transform>> points =
        found->GetSpawnPoints(Random::Range(0, static_cast<int>(found->spawnPoints.size())));
    // Dead references go before the emptiness test, so LoadGame can use the first point without
    // checking it.
    std::erase_if(points, [](const Ref<Transform>& t) { return !t; });
    if (points.empty()) {
        ReturnHome(who, "the spawn set has no points");
        return {};
    }
    FisherYatesRandom::Shuffle_Fisher_Yates(points);
    return points;
}

// Gives null when the template is empty or its instance has no Vorl. The player data must exist by
// now, as the name is read from it.
Vorl* SpawnUser(const Prefab& vorlTemplate, const Vector3& at, int layerIndex, const char* who) {
    GameObject* go = vorlTemplate ? Instantiate(vorlTemplate, Vec3::zero, Quat::identity) : nullptr;
    Vorl* v = go ? go->GetComponent<Vorl>() : nullptr;
    if (!v) return nullptr;
    go->set_name("Player Local");
    if (ModeLauncher::Autopilot()) go->AddComponent<AutopilotController>();
    else go->AddComponent<VorlJoystickController>();
    go->transform()->set_position(at);
    v->SetPlayerId(0);
    v->SetIsLocalPlayer(true);
    v->SetPseudo(PlayerData::Instance()->Pseudo());
    App* app = App::Instance();
    SkinManager* skins = SkinManager::Instance.get();
    if (SkinParameters* skin = skins && app ? skins->GetSkinWithIndex(app->currentSkinIndex) : nullptr) v->SetSkin(*skin);
    else Log::Warning(Tag(who) + "no skin record for the user; the vorl keeps its own look");
    const bool bigStart = app && app->enableBigStart;
    // The bigger start is paid for one match only.
    if (app) app->enableBigStart = false;
    if (bigStart) v->SetLevel(2, true, 1.5f);
    else v->SetLevel(1);
    v->SetVorlLayerIndex(layerIndex);
    v->ShowCrown(false);
    if (RankManager* r = RankManager::Instance()) v->SetRank(r->CachedRank());
    if (CameraManager* cam = CameraManager::Instance.get()) {
        cam->SetTarget(v->transform());
        // These are the distances FollowLevel gives for level 1; a bigger start at level 2 begins
        // from them too.
        cam->SnapDistance(13, 16);
    }
    if (TransparencyManager* see = TransparencyManager::Instance.get()) see->SetTarget(v->transform());
    return v;
}

std::vector<std::shared_ptr<SkinParameters>> BotSkins() {
    std::vector<std::shared_ptr<SkinParameters>> out;
    if (SkinManager* skins = SkinManager::Instance.get()) {
        // The user's skin is left out so that no bot wears the same one. Without a skin manager
        // the list is empty.
        const int userSkin = App::Instance() ? App::Instance()->currentSkinIndex : -1;
        for (const auto& s : skins->Skins)
            if (s && s->isAvailableForBots && s->skinIndex != userSkin) out.push_back(s);
        FisherYatesRandom::Shuffle_Fisher_Yates(out);
    }
    return out;
}

void FollowLevel(int level) {
    // Level 1 gives t = 0 and the distances 13 and 16; level 20 gives t = 1 and 175 and 130. Level
    // 10 gives 9/19, about 0.47, so roughly 90 and 70.
    const float t = static_cast<float>(level - 1) / 19.f;
    if (CameraManager* cam = CameraManager::Instance.get())
        cam->SetDistance(Mathf::Lerp(13.f, 175.f, t), Mathf::Lerp(16.f, 130.f, t));
}

}  // namespace MatchSetup
