// The boot race, the game-wide App and the live-operations chains.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/PreloadCheck.h"
#include "game/foundation/RankManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/ui/HomeLoadingPanel.h"
#include "tests/game/foundation/FoundationFixture.h"

using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;
using Quobix::Newsfeed::ActionType;

namespace {

// A game-services kit whose start-up, items and cache the test decides.
class ScriptedKit : public KitCalls::Backend {
public:
    // Each handler is kept with its token, by which it can be taken out again.
    std::vector<std::pair<uint64_t, std::function<void()>>> handlers;
    bool initFinished = false;
    std::map<std::string, nlohmann::json> items;
    // Lets items be read before the start-up has finished, as if kept from an earlier run.
    bool cached = false;
    std::string cohort;
    std::vector<std::pair<std::string, KitCalls::Properties>> events;

    void FinishInit() {
        // Set before the handlers run, because RemoteItem gives them nothing while this is false
        // and there is no cache.
        initFinished = true;
        // A handler may unsubscribe while it runs, which erases from the list; going through a
        // copy keeps the loop valid.
        auto copy = handlers;
        for (auto& [t, h] : copy) h();
    }
    uint64_t SubscribeInitFinished(std::function<void()> h) override {
        // Static, so tokens go on counting from one kit to the next and a token from an earlier
        // test never matches a new handler.
        static uint64_t next = 0;
        if (initFinished) return ++next;  // raised once; late handlers are never called
        handlers.emplace_back(++next, std::move(h));
        return next;
    }
    void UnsubscribeInitFinished(uint64_t token) override {
        std::erase_if(handlers, [&](auto& e) { return e.first == token; });
    }
    // Gives nothing before the start-up has finished unless items are cached, and nothing for a
    // type the test did not list.
    std::optional<nlohmann::json> RemoteItem(const std::string& type) override {
        if (!initFinished && !cached) return std::nullopt;
        auto it = items.find(type);
        return it == items.end() ? std::nullopt : std::optional<nlohmann::json>(it->second);
    }
    bool HasCachedItems() override { return cached; }
    std::string Cohort() override { return cohort; }
    void CustomEvent(const std::string& name, const KitCalls::Properties& p) override { events.emplace_back(name, p); }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.first);
        return out;
    }
};

// Live-operation services whose answers the test decides.
struct FakeConfig : Links::IConfigManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    std::map<std::string, std::string> props;
    // Init only counts. The test raises the events itself and so decides when, and with what
    // result, the step ends.
    int inits = 0;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init() override { ++inits; }
    bool HasConfigProperty(const std::string& k) override { return props.count(k) > 0; }
    std::string GetConfigPropertyString(const std::string& k, const std::string& d) override {
        return props.count(k) ? props[k] : d;
    }
    int GetConfigPropertyInt(const std::string& k, int d) override { return props.count(k) ? std::stoi(props[k]) : d; }
};
struct FakeModel : Links::IConfigModelManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    std::string uri;
    // Stays at -1 until Init is called, which keeps "never started" apart from any version passed
    // in.
    int version = -1;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init(const std::string& u, int v) override {
        uri = u;
        version = v;
    }
};
struct FakeAbt : Links::IABTManager {
    // One entry per call, so a single comparison checks how often Init ran and with which
    // argument.
    std::vector<bool> inits;
    void Init(bool verbose) override { inits.push_back(verbose); }
};
struct FakeEvents : Links::IEventManager {
    // Both the record of what was added and the source of HasEvent's answer. Tests may fill it by
    // hand, and names have to match in case too.
    std::vector<std::string> added;
    void AddEvent(const std::string& n) override { added.push_back(n); }
    bool HasEvent(const std::string& n) override { return std::find(added.begin(), added.end(), n) != added.end(); }
};
struct FakeNewsConfig : Links::INewsfeedConfigManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    // Enabled and Version are what the test wants reported; disabled counts the calls that switch
    // the feed off.
    bool enabled = true;
    int version = 3;
    int disabled = 0;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init() override {}
    bool Enabled() override { return enabled; }
    int Version() override { return version; }
    void DisableNewsfeed() override { ++disabled; }
};
struct FakeFeed : Links::INewsfeedManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    engine::Event<ActionType, std::string> action;
    int inits = 0;
    // Initialised and count are independent, so a feed can claim to have news and still not be
    // ready.
    bool initialised = true;
    int count = 0;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    engine::Event<ActionType, std::string>& OnAction() override { return action; }
    void Init() override { ++inits; }
    bool Initialised() override { return initialised; }
    int NewsCount() override { return count; }
};
struct FakeHome : Links::IHomeManager {
    // Calls are kept in order, with Play's argument in the text, so one list checks order, number
    // and argument together.
    std::vector<std::string> calls;
    void ShowTotaliser() override { calls.push_back("ShowTotaliser"); }
    void ProcessSpinMenuButton() override { calls.push_back("ProcessSpinMenuButton"); }
    void ShowNewsfeedButton() override { calls.push_back("ShowNewsfeedButton"); }
    void Play(bool forcePirateMap) override { calls.push_back(forcePirateMap ? "Play(true)" : "Play(false)"); }
};

// Sets up what has to exist before Home: the loader of the tuning records and the managers of
// modes and maps. The first entry of each shipped list becomes the default, so neither list may be
// empty.
void BuildBoot(engine::Scene&) {
    engine::GameObject::Create("ABTestLoader")->AddComponent<ABTestLoader>();
    auto* modes = engine::GameObject::Create("GameModeManager")->AddComponent<GameModeManager>();
    for (auto& m : GameModeParameters::LoadList(std::string(VORL_SOURCE_DIR) + "/content/data/modes.json"))
        modes->references.gameModes.push_back(m);
    modes->references.defaultMode = modes->references.gameModes.front();
    auto* maps = engine::GameObject::Create("MapManager")->AddComponent<MapManager>();
    for (auto& m : MapParameters::LoadList(std::string(VORL_SOURCE_DIR) + "/content/data/maps.json"))
        maps->references.maps.push_back(m);
    maps->references.defaultMap = maps->references.maps.front();
}

// PreloadCheck is created ahead of App. When Home is opened without the boot scene, App is
// expected not to come up.
void BuildHome(engine::Scene&) {
    engine::GameObject::Create("PreloadCheck")->AddComponent<PreloadCheck>();
    engine::GameObject::Create("App")->AddComponent<App>();
    auto* rank = engine::GameObject::Create("RankManager")->AddComponent<RankManager>();
    rank->references.ranks = RankManager::LoadTable(std::string(VORL_SOURCE_DIR) + "/content/data/ranks.json");
    engine::GameObject::Create("HomeLoadingPanel")->AddComponent<HomeLoadingPanel>();
}

}  // namespace

class Startup : public FoundationTest {
protected:
    ScriptedKit kit;
    // Puts the scripted kit in place before any scene is loaded, so the loader finds it from its
    // first moment. Registering the scenes loads nothing; a test starts with Boot or with
    // LoadScene.
    void SetUp() override {
        FoundationTest::SetUp();
        KitCalls::SetBackend(&kit);
        engine::SceneManager::RegisterScene(0, "ABTestLoader", BuildBoot);
        engine::SceneManager::RegisterScene(1, "Home", BuildHome);
    }
    void TearDown() override {
        // The base class tears down first, while the kit is still the backend, so objects that go
        // away there can still unsubscribe. The pointer is cleared afterwards, because the kit is
        // a member and dies with the fixture.
        FoundationTest::TearDown();
        KitCalls::SetBackend(nullptr);
        // The providers set in Chains return addresses of that fixture's members, so they must be
        // gone before it is destroyed.
        Links::ConfigManager.Reset();
        Links::ConfigModelManager.Reset();
        Links::ABTManager.Reset();
        Links::EventManager.Reset();
        Links::NewsfeedConfigManager.Reset();
        Links::NewsfeedManager.Reset();
        Links::HomeManager.Reset();
    }
    void Boot() {
        engine::SceneManager::LoadScene(0);
        Frames(1);
    }
    // Runs frames until the scaled clock reaches `seconds`.
    void RunUntil(float seconds) {
        while (engine::Time::time() < seconds) Frames(1);
    }
    int HomeLoads() const {
        int n = 0;
        // The comparison adds 1 for each "Home" in the history, so repeated loads are counted too.
        for (auto& s : engine::SceneManager::loadHistory()) n += s == "Home";
        return n;
    }
    void LiveOpsByKit() {
        // The item has to be there before FinishInit, as the records are read when the kit
        // answers. The frames after it let Home load and App start its chains.
        kit.items["GeneralConfig"] = {{"UseLiveOpsFeatures", true}};
        Boot();
        kit.FinishInit();
        Frames(5);
    }
};

TEST_F(Startup, KitAnsweringAtOneSecondWins) {
    kit.items["GeneralConfig"] = {{"DisableRank", true}, {"StartSpeedModifier", 0.75}};
    kit.items["CatchUpConfig"] = {{"Mutlipliers", "2,3"}};
    Boot();
    // Written at boot as 0, for not decided yet. It becomes 1 when the kit answers first and 2
    // when the delay runs out first.
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 0);
    RunUntil(1.f);
    EXPECT_EQ(HomeLoads(), 0);
    kit.FinishInit();
    // No frame has passed since FinishInit, so the value is set from within the kit's handler.
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 1);
    // Goes well past the moment when the delay would end, to show that it does not load Home a
    // second time.
    RunUntil(5.f);
    EXPECT_EQ(HomeLoads(), 1);
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 1);
    ABTestLoader* loader = ABTestLoader::Instance();
    ASSERT_TRUE(loader);
    EXPECT_TRUE(loader->generalConfig.DisableRank);
    EXPECT_FLOAT_EQ(loader->generalConfig.StartSpeedModifier, 0.75f);
    EXPECT_EQ(loader->catchUpConfig.RealMultipliers(), (std::vector<float>{2, 3}));
    EXPECT_EQ(loader->RecordSources().at("GeneralConfig"), ABTestLoader::RecordSource::Kit);
    // The kit answered but had no item of this type, so the record keeps its defaults and says so.
    EXPECT_EQ(loader->RecordSources().at("ScoreConfig"), ABTestLoader::RecordSource::Defaults);
    // Once the race is decided the loader must not stay subscribed.
    EXPECT_TRUE(kit.handlers.empty());
}

TEST_F(Startup, DelayWinsWhenTheKitNeverAnswers) {
    // Present in the kit but out of reach: without a cache RemoteItem gives nothing until the
    // start-up has finished, so the rank stays enabled below.
    kit.items["GeneralConfig"] = {{"DisableRank", true}};
    Boot();
    RunUntil(3.0f);
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 0);
    EXPECT_EQ(HomeLoads(), 0);
    // The delay has to end between 3.0 and 3.2 seconds on the scaled clock.
    RunUntil(3.2f);
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 2);
    RunUntil(6.f);
    EXPECT_EQ(HomeLoads(), 1);
    ABTestLoader* loader = ABTestLoader::Instance();
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->generalConfig.DisableRank);
    EXPECT_TRUE(loader->generalConfig.ReviveWithRV);
    EXPECT_EQ(loader->extraTimeConfig.ExtraTime, 30);
    EXPECT_EQ(loader->RecordSources().at("GeneralConfig"), ABTestLoader::RecordSource::Defaults);
    // A late answer changes nothing.
    kit.FinishInit();
    Frames(5);
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 2);
    EXPECT_EQ(HomeLoads(), 1);
}

TEST_F(Startup, DelayUsesTheKitsCachedItems) {
    // The start-up never finishes in this test, so the items can only come from the cache.
    kit.cached = true;
    kit.items["GeneralConfig"] = {{"AutoRunControls", true}};
    Boot();
    RunUntil(3.5f);
    ABTestLoader* loader = ABTestLoader::Instance();
    // The race still counts as won by the delay; only the source of the record tells that kit data
    // was used.
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 2);
    EXPECT_TRUE(loader->generalConfig.AutoRunControls);
    EXPECT_EQ(loader->RecordSources().at("GeneralConfig"), ABTestLoader::RecordSource::KitCache);
    // No item was given for this record, so it has its default list of seven multipliers.
    EXPECT_EQ(loader->catchUpConfig.RealMultipliers().size(), 7u);
}

TEST_F(Startup, AppRestoresModeMapSkinAndSurvivesLaterHomeLoads) {
    // The keys hold the last mode, the last map and the chosen skin.
    engine::PlayerPrefs::SetString("e", "SpeedRun");
    engine::PlayerPrefs::SetString("m", "Gone");
    engine::PlayerPrefs::SetInt("b", 4);
    Boot();
    kit.FinishInit();
    Frames(5);
    App* app = App::Instance();
    ASSERT_TRUE(app);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(app->currentSkinIndex, 4);
    EXPECT_EQ(GameModeManager::Instance()->CurrentMode()->id, "SpeedRun");
    // No shipped map is called "Gone", so the default map is used, the first of the list.
    EXPECT_EQ(MapManager::Instance()->CurrentMap()->id, "City");
    // Differs from the stored 4, so an App that was created anew or read the store again would be
    // noticed.
    app->currentSkinIndex = 9;
    app->enableBigStart = true;

    // Loading Home again builds a second App and a second RankManager. The first App has to stay
    // the instance, and one of each may remain.
    engine::SceneManager::LoadScene(1);
    Frames(3);
    EXPECT_EQ(HomeLoads(), 2);
    EXPECT_EQ(App::Instance(), app);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<App>().size(), 1u);
    EXPECT_EQ(app->currentSkinIndex, 9);
    EXPECT_TRUE(app->enableBigStart);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<RankManager>().size(), 1u);
}

TEST_F(Startup, HomeOpenedAloneGoesThroughTheBootScene) {
    kit.items["GeneralConfig"] = {{"DisableRank", true}};
    engine::SceneManager::LoadScene(1);
    Frames(3);
    // Home was opened without the boot scene, so App must not start on records that are not loaded
    // yet.
    EXPECT_FALSE(App::Instance());
    // The store is not read before the records are final.
    EXPECT_FALSE(engine::GameObject::Find("[PLAYER_DATA]"));
    ASSERT_TRUE(ABTestLoader::Instance());
    kit.FinishInit();
    Frames(5);
    // The first Home gives way to the boot scene, which loads Home again once the kit has
    // answered.
    std::vector<std::string> expected{"Home", "ABTestLoader", "Home"};
    EXPECT_EQ(engine::SceneManager::loadHistory(), expected);
    ASSERT_TRUE(App::Instance());
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<App>().size(), 1u);
    EXPECT_TRUE(ABTestLoader::Instance()->generalConfig.DisableRank);
    EXPECT_TRUE(RankManager::Instance());
}

TEST_F(Startup, LiveOpsWithoutTheirServicesEndBothChainsOnTheErrorPath) {
    // Whatever a build links in, this run has no live-operation services behind the links.
    Links::ResetAll();
    engine::LogCapture log;
    LiveOpsByKit();
    // The two chains do not depend on each other: each reports its own error, and the first one
    // does not keep the second from starting.
    EXPECT_EQ(kit.EventNames(), (std::vector<std::string>{"config_error", "newsfeed_config_error"}));
    EXPECT_FALSE(kit.events[0].second.at("error").get<std::string>().empty());
    EXPECT_TRUE(log.Contains("[App.OnConfigManagerError] ", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("[App.OnNewsfeedConfigManagerError] ", engine::LogLevel::Error));
    ASSERT_TRUE(HomeLoadingPanel::Instance());
    // The loading panel has to go on the error path as well, or the player would be stuck behind
    // it.
    EXPECT_FALSE(HomeLoadingPanel::Instance()->gameObject()->activeSelf());
}

TEST_F(Startup, LiveOpsOffStartsNoChain) {
    // No GeneralConfig item is set, so UseLiveOpsFeatures keeps its default and neither chain
    // sends an event.
    Boot();
    kit.FinishInit();
    Frames(5);
    EXPECT_TRUE(App::Instance());
    EXPECT_TRUE(kit.events.empty());
}

class Chains : public Startup {
protected:
    FakeConfig config;
    FakeModel model;
    FakeAbt abt;
    FakeEvents events;
    FakeNewsConfig newsConfig;
    FakeFeed feed;
    FakeHome home;
    void SetUp() override {
        Startup::SetUp();
        // Set before any scene loads, as App takes the services through the links once Home
        // starts. Each provider gives the address of a member, which is valid until the base class
        // resets the links in TearDown.
        Links::ConfigManager.Set([this] { return &config; });
        Links::ConfigModelManager.Set([this] { return &model; });
        Links::ABTManager.Set([this] { return &abt; });
        Links::EventManager.Set([this] { return &events; });
        Links::NewsfeedConfigManager.Set([this] { return &newsConfig; });
        Links::NewsfeedManager.Set([this] { return &feed; });
        Links::HomeManager.Set([this] { return &home; });
    }
    // Only usable once Home has been built; before that there is no panel to ask.
    bool PanelShown() const { return HomeLoadingPanel::Instance()->gameObject()->activeSelf(); }
};

TEST_F(Chains, ConfigurationChainInOrder) {
    // The version is held as text, as the fake keeps every property, and must reach the model as
    // the number 7.
    config.props = {{"config_model_uri", "https://cdn/model"}, {"config_model_version", "7"}, {"active_event", "Treasure"}};
    events.added.clear();
    LiveOpsByKit();
    EXPECT_EQ(config.inits, 1);
    EXPECT_TRUE(PanelShown());
    config.init.Invoke();
    // A result, good or bad, takes the handlers off both events, so the step cannot also end by
    // its error later.
    EXPECT_TRUE(config.init.empty());
    EXPECT_TRUE(config.error.empty());
    EXPECT_EQ(model.uri, "https://cdn/model");
    EXPECT_EQ(model.version, 7);
    EXPECT_EQ(events.added, std::vector<std::string>{"Treasure"});
    // The configuration alone is not enough: the panel stays until the model has answered too.
    EXPECT_TRUE(PanelShown());
    // Makes HasEvent true for the lower-case name, which the "Treasure" added above would not
    // match. ShowTotaliser is then among the home calls; without the event it is not.
    events.added = {"treasure"};
    model.init.Invoke();
    EXPECT_TRUE(model.init.empty());
    EXPECT_EQ(abt.inits, std::vector<bool>{false});
    EXPECT_EQ(home.calls, (std::vector<std::string>{"ShowTotaliser", "ProcessSpinMenuButton"}));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(kit.EventNames(), (std::vector<std::string>{"config_init", "config_model_init"}));
    // A second raise reaches nobody: each step reacts once.
    config.init.Invoke();
    EXPECT_EQ(kit.events.size(), 2u);
}

TEST_F(Chains, BlankActiveEventAndModelErrorStillHideThePanel) {
    config.props = {{"active_event", "   "}};
    LiveOpsByKit();
    config.init.Invoke();
    // A name made only of spaces counts as no event, so nothing is added.
    EXPECT_TRUE(events.added.empty());
    model.error.Invoke("timeout");
    EXPECT_FALSE(PanelShown());
    // The menu button is still handled after the error, but with no event the totaliser is left
    // out.
    EXPECT_EQ(home.calls, std::vector<std::string>{"ProcessSpinMenuButton"});
    ASSERT_EQ(kit.events.size(), 2u);
    EXPECT_EQ(kit.events[1].first, "config_model_error");
    EXPECT_EQ(kit.events[1].second, (KitCalls::Properties{{"error", "timeout"}}));
    EXPECT_TRUE(model.error.empty());
    EXPECT_TRUE(model.init.empty());
}

TEST_F(Chains, NewsfeedDisabledNeverLoadsTheFeed) {
    newsConfig.enabled = false;
    LiveOpsByKit();
    newsConfig.init.Invoke();
    ASSERT_EQ(kit.events.size(), 1u);
    EXPECT_EQ(kit.events[0].first, "newsfeed_config_init");
    // The JSON library sorts object keys, so the text is stable; the version is the 3 that the
    // fake starts with.
    EXPECT_EQ(kit.events[0].second.dump(), R"({"enabled":false,"version":3})");
    EXPECT_EQ(feed.inits, 0);
}

TEST_F(Chains, NewsfeedWithoutItemsStillReceivesActions) {
    LiveOpsByKit();
    newsConfig.init.Invoke();
    EXPECT_EQ(feed.inits, 1);
    feed.init.Invoke();
    // The feed is ready but its count is 0, so the news button is not shown.
    EXPECT_TRUE(home.calls.empty());
    engine::LogCapture log;
    // An action needs both the right type and the right text: "playevent" under DLS does nothing,
    // "shop" under CTA is only logged, and CTA with "playevent" starts a match.
    feed.action.Invoke(ActionType::DLS, "playevent");
    feed.action.Invoke(ActionType::CTA, "shop");
    EXPECT_TRUE(home.calls.empty());
    EXPECT_TRUE(log.Contains("shop", engine::LogLevel::Warning));
    feed.action.Invoke(ActionType::CTA, "playevent");
    EXPECT_EQ(home.calls, std::vector<std::string>{"Play(false)"});
    EXPECT_EQ(kit.EventNames(), (std::vector<std::string>{"newsfeed_config_init", "newsfeed_init"}));
}

TEST_F(Chains, NewsfeedNotInitialisedIsDisabledAndErrorsEndOnlyTheirChain) {
    feed.initialised = false;
    // Two items would be enough to show the button, so its absence below comes from the feed not
    // being ready.
    feed.count = 2;
    LiveOpsByKit();
    newsConfig.init.Invoke();
    feed.init.Invoke();
    EXPECT_EQ(newsConfig.disabled, 1);
    EXPECT_TRUE(home.calls.empty());
    // The configuration chain was still waiting. The end of the news chain left it alone, and its
    // own error is what hides the panel.
    config.error.Invoke("offline");
    EXPECT_EQ(kit.EventNames(),
              (std::vector<std::string>{"newsfeed_config_init", "newsfeed_init", "config_error"}));
    EXPECT_FALSE(PanelShown());
}
