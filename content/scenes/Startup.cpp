// The boot scene (build index 0): the tuning loader, the facades, the mode and map
// registries and the offline gate.
#include "content/BuildList.h"
#include "content/home/Achievements.h"
#include "content/scenes/OfflinePopup.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIBuilder.h"
#include "game/Config/LiveOps.h"
#include "game/Newsfeed/NewsfeedLinks.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"

namespace {

using engine::GameObject;

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name) {
    if (auto s = engine::Sprite::Load(content::ContentDir() + "/" + name)) return s;
    return engine::Sprite::RoundedRect();
}

void BuildBoot(engine::Scene&) {
    if (engine::Localization::languages().empty())
        engine::Localization::LoadFolder(content::ContentDir() + "/localization");

    // The live operations stand behind the start-up chain's links from the first scene on.
    Quobix::Config::LiveOps::Link();
    Quobix::Newsfeed::NewsfeedLinks::Link();
    GameObject::Create("ABTestLoader")->AddComponent<ABTestLoader>();

    // The analytics and ad facades serve every later scene: the boot scene runs once.
    GameObject* analytics = GameObject::Create("AnalyticsController");
    GameObject::DontDestroyOnLoad(analytics);
    analytics->AddComponent<AnalyticsController>();
    GameObject* ads = GameObject::Create("AdManager");
    GameObject::DontDestroyOnLoad(ads);
    ads->AddComponent<AdManager>();

    auto* modes = GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
    for (auto& m : GameModeParameters::LoadList(content::ContentDir() + "/data/modes.json", LoadSprite))
        modes->references.gameModes.push_back(m);
    if (!modes->references.gameModes.empty()) modes->references.defaultMode = modes->references.gameModes.front();

    auto* maps = GameObject::Create("MapManager")->AddComponent<MapManager>();
    for (auto& m : MapParameters::LoadList(content::ContentDir() + "/data/maps.json", LoadSprite))
        maps->references.maps.push_back(m);
    if (!maps->references.maps.empty()) maps->references.defaultMap = maps->references.maps.front();

    content::screens::AddFlightModeController();
    content::home::AddPassiveDailyCheck();
}

content::SceneEntry boot(0, "ABTestLoader", BuildBoot);

}  // namespace
