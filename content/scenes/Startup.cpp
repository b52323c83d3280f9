// The boot scene (build index 0) and the home scene (build index 1).
#include "content/BuildList.h"
#include "content/home/NewsTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIBuilder.h"
#include "game/Config/LiveOps.h"
#include "game/Newsfeed/NewsfeedLinks.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/Features.h"
#include "game/foundation/PreloadCheck.h"
#include "game/foundation/RankManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/ui/HomeLoadingPanel.h"

namespace {

using engine::GameObject;

// The kit cohort that tests the start-bigger offer on the home screen.
constexpr const char* START_BIGGER_COHORT = "start_bigger";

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
}

void BuildHome(engine::Scene&) {
    // First, so that a home scene opened on its own goes to the boot scene.
    GameObject::Create("PreloadCheck")->AddComponent<PreloadCheck>();
    GameObject::Create("App")->AddComponent<App>();
    auto* rank = GameObject::Create("RankManager")->AddComponent<RankManager>();
    rank->references.ranks = RankManager::LoadTable(content::ContentDir() + "/data/ranks.json", LoadSprite);
    GameObject::Create("HomeLoadingPanel")->AddComponent<HomeLoadingPanel>();

    // A/B features: the start-bigger offer for the players of its cohort.
    GameObject* features = GameObject::Create("FeatureManager");
    GameObject* startBig = GameObject::Create("StartBigRVFeature", features->transform());
    startBig->AddComponent<StartBigRVFeature>()->ABGroup = START_BIGGER_COHORT;
    features->AddComponent<FeatureManager>();

    content::BuildNewsScreens(engine::UI::CreateCanvas("HomeCanvas")->transform());
}

content::SceneEntry boot(0, "ABTestLoader", BuildBoot);
content::SceneEntry home(1, "Home", BuildHome);

}  // namespace
