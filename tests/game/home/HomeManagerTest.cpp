// The home screen's manager and widgets in a small boot / home / match build list: the
// launch paths, the tap guard, the cash-in animation, the wheel-button time, the news
// button, the mode cards and the skin fall-back; and the offline gate.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/home/CarouselLayout.h"
#include "game/home/FlightModeController.h"
#include "game/home/HomeLevel.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMaps.h"
#include "game/home/HomeModeSlot.h"
#include "game/home/HomeModes.h"
#include "game/home/HomeNews.h"
#include "game/home/HomeReport.h"
#include "game/home/SkinManager.h"
#include "game/home/SpinMenuButton.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/match/modes/ModeLauncher.h"
#include "tests/game/home/HomeFixture.h"

using namespace engine;

namespace {

// All modes share the scene "Match", so a launch of any of them shows up in the same load counter.
// The flag decides whether the mode picker offers the mode.
std::shared_ptr<GameModeParameters> Mode(const std::string& id, bool shown) {
    auto m = std::make_shared<GameModeParameters>();
    m->id = id;
    m->gameScene = "Match";
    m->showInPopup = shown;
    return m;
}

// A kit backend that answers from plain fields. A test sets the cohort, the game count or the
// remote flight settings before the code under test asks for them.
struct Kit : KitCalls::Backend {
    std::string cohort;
    int games = 0;
    std::vector<std::string> events;
    std::optional<nlohmann::json> flight;
    std::string Cohort() override { return cohort; }
    int GameCount() override { return games; }
    std::optional<nlohmann::json> RemoteItem(const std::string& t) override {
        // Only the flight mode type can have a remote item; every other type reads as absent, so
        // its user stays on its own defaults.
        return t == FlightModeConfig::TypeName ? flight : std::nullopt;
    }
    void CustomEvent(const std::string& n, const KitCalls::Properties&, const std::vector<int>&) override {
        events.push_back(n);
    }
};

// One object plays three linked managers, so a single local variable can serve whichever link a
// test sets. The events are handed out by reference to its own fields.
struct Config : Links::IConfigManager, Links::IConfigModelManager, Links::INewsfeedManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    engine::Event<Quobix::Newsfeed::ActionType, std::string> action;
    std::map<std::string, int> ints;
    int news = 0;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    engine::Event<Quobix::Newsfeed::ActionType, std::string>& OnAction() override { return action; }
    void Init() override {}
    void Init(const std::string&, int) override {}
    bool Initialised() override { return true; }
    int NewsCount() override { return news; }
    bool HasConfigProperty(const std::string& k) override { return ints.count(k) > 0; }
    // Text properties are never configured here: the caller gets its own default back.
    std::string GetConfigPropertyString(const std::string&, const std::string& d) override { return d; }
    // The key is looked up before it is indexed, because indexing a map inserts a missing key with
    // 0. That would override the caller's default and make HasConfigProperty answer true from then
    // on.
    int GetConfigPropertyInt(const std::string& k, int d) override { return ints.count(k) ? ints[k] : d; }
};

// Registers three scenes: boot with the mode, map and gate holders, home with its manager and
// widgets, and an empty match. Tests call Boot to get to the home, then load scene 1 again for a
// later visit. What happened is read from HomeReport, the match counter and the widgets.
class HomeManagerTest : public HomeTest {
protected:
    Kit kit;
    std::vector<std::shared_ptr<engine::Sprite>> icons;
    std::vector<std::shared_ptr<GameModeParameters>> modes;
    int matchLoads = 0;

    void BeforeEach() override {
        HomeTest::BeforeEach();
        // The backend is passed as a pointer to a member of this fixture, so it is withdrawn in
        // AfterEach before the fixture goes.
        KitCalls::SetBackend(&kit);
        HomeReport::Clear();
        ModeLauncher::Reset();
        // A static flag that a previous test may have used up. Without this line the first home of
        // the next test would count as a later visit, and the launch and news tests would see the
        // wrong branch.
        HomeManager::firstAwake = true;
        // Four separate sprites, one for each rank, so that a medal can be traced to its rank by
        // comparing pointers.
        for (int i = 0; i < 4; ++i) icons.push_back(engine::Sprite::Circle(8 + i));
        // Three of the four are shown in the picker; "SpeedRun" is the one held back. The first
        // entry becomes the default mode below.
        modes = {Mode("Timer", true), Mode("BattleRoyale", true), Mode("SpeedRun", false), Mode("Event", true)};
        // The builders run at each load of their scene, not here, so a test may still change the
        // fixture's lists before it calls Boot.
        SceneManager::RegisterScene(0, "Boot", [this](Scene&) {
            auto* m = GameObject::Create("Modes")->AddComponent<GameModeManager>();
            for (auto& r : modes) m->references.gameModes.push_back(r);
            m->references.defaultMode = m->references.gameModes[0];
            auto* maps = GameObject::Create("Maps")->AddComponent<MapManager>();
            for (const char* id : {"City", "Pirates"}) {
                auto map = std::make_shared<MapParameters>();
                map->id = id;
                maps->references.maps.push_back(map);
            }
            maps->references.defaultMap = maps->references.maps[0];
            GameObject::Create("Gate")->AddComponent<FlightModeController>();
        });
        SceneManager::RegisterScene(1, "Home", [this](Scene&) { BuildHome(); });
        // The match has no content; counting its loads is enough to tell whether a start went
        // through, and how often.
        SceneManager::RegisterScene(2, "Match", [this](Scene&) { ++matchLoads; });
    }
    void AfterEach() override {
        KitCalls::SetBackend(nullptr);
        Links::ResetAll();
        ModeLauncher::Reset();
        // The reachability override is global, so an offline test would otherwise leave the
        // following tests offline.
        engine::Network::SetReachabilityOverride(std::nullopt);
        HomeTest::AfterEach();
    }

    // Runs again for each visit, so the widgets of a second visit are new objects. Pointers taken
    // from the first home should be fetched again after a reload.
    void BuildHome() {
        GameObject::Create("App")->AddComponent<App>();
        auto* rank = GameObject::Create("Ranks")->AddComponent<RankManager>();
        // Each rank needs 10 points, which the cash-in tests rely on: 25 points pass two ranks and
        // leave 5.
        for (int i = 0; i < 4; ++i) rank->references.ranks.push_back({icons[static_cast<size_t>(i)], Color::white(), 10});
        auto* skins = GameObject::Create("Skins")->AddComponent<SkinManager>();
        // The skin indices start at 3, so an index cannot be mistaken for a position in the list,
        // and the fall-back to the first skin gives 3 rather than 0.
        for (int i : {3, 4}) {
            auto s = std::make_shared<SkinParameters>();
            s->skinIndex = i;
            skins->Skins.push_back(s);
        }
        auto* home = GameObject::Create("Home")->AddComponent<HomeManager>();
        GameObject* lv = GameObject::Create("Level");
        auto* level = lv->AddComponent<HomeLevel>();
        auto image = [lv](const char* n) {
            GameObject* g = GameObject::Create(n, lv->transform());
            g->AddComponent<RectTransform>();
            return g->AddComponent<Image>();
        };
        level->xpBarImage = image("Bar");
        level->rankImage = image("Icon");
        level->rankUpMedal = image("Medal");
        level->rankUpNextMedal = image("NextMedal");
        GameObject* popup = GameObject::Create("RankUp");
        level->rankUpObject = popup;
        level->rankUpPopup = popup->transform();
        // Hidden from the start, so that finding it active later proves that the rank-up animation
        // opened it.
        popup->SetActive(false);
        home->references.level = level;
        GameObject* news = GameObject::Create("News");
        // Hidden for the same reason: only the home's own logic can make the news button visible.
        news->SetActive(false);
        home->references.newsButton = news;
        auto* spin = GameObject::Create("Spin")->AddComponent<SpinMenuButton>();
        home->references.spinMenuButton = spin;
    }

    // Boot, then the home that the tuning loader opens once its start-up race is over.
    void Boot(const std::string& until = "Home") {
        SceneManager::LoadScene(0);
        // Waits up to 300 frames for both conditions. The scene alone is not enough: before 3.5
        // seconds the loader's start-up race may still be open, and its late scene change could
        // disturb a test that has already begun.
        for (int i = 0; i < 30 * 10 && !(Active() == until && Time::realtimeSinceStartup() > 3.5f); ++i) Frames(1);
        // A failed assertion here leaves only Boot, not the calling test, which then runs on in
        // the wrong scene.
        ASSERT_EQ(Active(), until);
    }
    // Gives an empty name when no scene is active, so the comparisons simply fail instead of
    // following a null pointer.
    static std::string Active() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
};

}  // namespace

TEST_F(HomeManagerTest, ModeFlagLaunchesThroughTheHomeOnTheFirstVisitOnly) {
    // Must come before Boot, since the first home visit is what acts on the mode flag.
    ModeLauncher::Configure("BattleRoyale", false);
    Boot("Match");
    EXPECT_EQ(matchLoads, 1);
    EXPECT_EQ(PlayerData::Instance()->LastMode(), "BattleRoyale") << "set as the picker sets it";
    ASSERT_EQ(HomeReport::Starts().size(), 1u);
    EXPECT_EQ(HomeReport::Starts()[0].how, "mode");
    // The flag is still configured, yet the second visit stays on the home. The visit count of 2
    // shows that the first launch also passed through the home and did not jump from boot to
    // match.
    SceneManager::LoadScene(1);
    Frames(4);
    EXPECT_EQ(Active(), "Home");
    EXPECT_EQ(HomeReport::Visits(), 2);
}

TEST_F(HomeManagerTest, PlayIsIgnoredForTwoSecondsThenStartsAlsoAfterTheHomeIsGone) {
    Boot();
    SceneManager::LoadScene(1);  // a fresh visit, timed from its first frame
    Frames(2);
    HomeManager* home = HomeManager::Instance();
    ASSERT_TRUE(home);
    // The guard is measured from the home's own start time, so the test reads that value instead
    // of taking its own clock.
    const float start = home->StartHomeTime();
    while (Time::realtimeSinceStartup() - start < 1.9f) Frames(1);
    // At about 1.9 seconds the tap is dropped, not queued: no match is loaded in the next frame.
    home->Play(false);
    Frames(1);
    EXPECT_EQ(matchLoads, 0);
    while (Time::realtimeSinceStartup() - start < 2.0f) Frames(1);
    // The first frame at or past 2.0 seconds is late enough, so the limit itself already counts as
    // allowed.
    home->Play(false);
    Frames(2);
    EXPECT_EQ(matchLoads, 1);
    EXPECT_EQ(Active(), "Match");

    // The event-mode replay from the match: the home scene is gone, its manager is not.
    ASSERT_TRUE(HomeManager::Instance());
    Links::PlayEventMatch();
    Frames(2);
    EXPECT_EQ(matchLoads, 2);
    // Two starts, not three: the tap that was ignored left no entry. Index 1 is therefore the
    // replay.
    ASSERT_EQ(HomeReport::Starts().size(), 2u);
    EXPECT_EQ(HomeReport::Starts()[1].how, "replay");
}

TEST_F(HomeManagerTest, CashInAcrossTwoRanksAnimatesFromTheOldRanksRecord) {
    Boot();
    // 25 points against a requirement of 10 for each rank: 10 takes rank 0 to 1, 10 more takes it
    // to 2, and 5 remain. The reward is only held here and is cashed in by the home visit that
    // follows.
    RankManager::Instance()->AddXpReward(25);  // rank 0 -> rank 2
    SceneManager::LoadScene(1);
    Frames(30 * 3);
    ASSERT_EQ(HomeReport::CashIns().size(), 1u);
    EXPECT_EQ(HomeReport::CashIns()[0].rankBefore, 0);
    EXPECT_EQ(HomeReport::CashIns()[0].rankAfter, 2);
    HomeLevel* level = HomeManager::Instance()->references.level.get();
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->rankUpObject->activeSelf());
    EXPECT_EQ(level->rankUpMedal->sprite(), icons[0]) << "the old rank's medal";
    // The next medal is that of rank 2; rank 1, which was only passed through, is not shown at
    // this point.
    EXPECT_EQ(level->rankUpNextMedal->sprite(), icons[2]);
}

TEST_F(HomeManagerTest, WithTheRankDisabledTheRewardIsStillCashedInWithoutPopup) {
    Boot();
    RankManager::Instance()->AddXpReward(25);
    // Set after Boot and before the reload, so only the visit that cashes in runs with ranks
    // disabled.
    loader->generalConfig.DisableRank = true;
    SceneManager::LoadScene(1);
    Frames(30 * 2);
    // Switched back before the reads, so that they are made with ranks enabled and show what was
    // really stored.
    loader->generalConfig.DisableRank = false;
    EXPECT_EQ(RankManager::Instance()->XpReward(), 0);
    EXPECT_EQ(RankManager::Instance()->CachedRank(), 2);
    EXPECT_FALSE(HomeManager::Instance()->references.level->rankUpObject->activeSelf());
}

// The guard keeps the division away from zero and from negative results: 3 of 0 and 3 of -5 both
// give 1, while 5 of 10 gives the plain quotient 0.5.
TEST(HomeLevelFill, ARequirementOfZeroOrLessShowsAFullBar) {
    EXPECT_FLOAT_EQ(HomeLevel::Fill(3, 0), 1.f);
    EXPECT_FLOAT_EQ(HomeLevel::Fill(3, -5), 1.f);
    EXPECT_FLOAT_EQ(HomeLevel::Fill(5, 10), 0.5f);
}

TEST_F(HomeManagerTest, AnUnreadableLastSpinTimeCountsAsAbsentAndIsRewritten) {
    Config config;
    Links::ConfigManager.Set([&] { return static_cast<Links::IConfigManager*>(&config); });
    Links::ConfigModelManager.Set([&] { return static_cast<Links::IConfigModelManager*>(&config); });
    kit.cohort = "liveops0";
    // Stored before Boot, so the bad text is in place before any home code can read the key.
    PlayerPrefs::SetString(HomeManager::LAST_SPIN_TIME_KEY, "not-a-number");
    Boot();
    // Capturing starts after Boot, so the warning has to come from the direct call below.
    LogCapture log;
    HomeManager::Instance()->ProcessSpinMenuButton();
    EXPECT_TRUE(log.Contains("not a tick count", LogLevel::Warning));
    const std::string stored = PlayerPrefs::GetString(HomeManager::LAST_SPIN_TIME_KEY, "");
    ASSERT_FALSE(stored.empty());
    // Ticks are 100 nanoseconds counted from year 1, so this bound lies in 1997. A time written as
    // Unix seconds or milliseconds would be far too small to pass.
    EXPECT_GT(std::stoll(stored), 630000000000000000LL) << "a .NET tick count of now";
    EXPECT_FALSE(HomeManager::Instance()->references.spinMenuButton->gameObject()->activeSelf());
}

TEST_F(HomeManagerTest, ALaterVisitShowsTheNewsButtonWithoutTheEvent) {
    Config feed;
    // One news item is waiting, but the feed's action event is never raised; the later visit has
    // to go by the count alone.
    feed.news = 1;
    Links::NewsfeedManager.Set([&] { return static_cast<Links::INewsfeedManager*>(&feed); });
    Boot();
    EXPECT_FALSE(HomeManager::Instance()->references.newsButton->activeSelf()) << "the first visit waits for the chain";
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_TRUE(HomeManager::Instance()->references.newsButton->activeSelf());
}

TEST_F(HomeManagerTest, ASavedSkinWithNoRecordFallsBackToTheFirstSkin) {
    Boot();
    // The records have indices 3 and 4 only, so 99 matches none of them.
    App::Instance()->currentSkinIndex = 99;
    LogCapture log;
    SkinManager* skins = SkinManager::Instance();
    ASSERT_TRUE(skins);
    HomeManager::Instance()->OnChangeSkin();
    EXPECT_TRUE(log.Contains("no skin record with index 99", LogLevel::Warning));
    EXPECT_EQ(App::Instance()->currentSkinIndex, 3);
    // The replacement is saved as well as applied; otherwise the bad index would come back at the
    // next start.
    EXPECT_EQ(PlayerData::Instance()->Skin(), 3);
}

TEST_F(HomeManagerTest, ModeCardsArePlacedByTheNumberOfCards) {
    // Needed for the mode manager, which the boot scene creates with the four modes.
    Boot();
    GameObject* holder = GameObject::Create("Picker");
    GameObject* content = GameObject::Create("Content");
    content->AddComponent<RectTransform>();
    auto* modesWidget = holder->AddComponent<HomeModes>();
    modesWidget->slotParent = content->transform();
    modesWidget->slotTemplate = Prefab{"Card", [](Transform* parent) {
                                           GameObject* g = GameObject::Create("Card", parent);
                                           g->AddComponent<RectTransform>()->set_sizeDelta({100, 50});
                                           g->AddComponent<HomeModeSlot>();
                                           return g;
                                       }};
    // Gives the widget a frame to build its cards, after the parent and the template have been
    // assigned.
    Frames(1);
    std::vector<int> xs;
    for (auto& s : modesWidget->Slots()) xs.push_back(s->XPosition());
    // Cards are centred around 0 and run from right to left: with three cards 100 wide, the first
    // sits one width to the right, at 100, and the last at -100.
    EXPECT_EQ(xs, (std::vector<int>{100, 0, -100})) << "three of four modes offered";
    EXPECT_TRUE(GameObject::Find("ModeCard_Event"));
    struct Case { float w; int i, n, x; };
    // The first card sits at width times (n - 1) / 2. Four cards of 100 give 150 down to -150.
    // Halves go to the even neighbour: 101 gives 50.5 and becomes 50, 103 gives 51.5 and becomes
    // 52. Rounding halves up would fail the first of these, cutting them off the second.
    for (Case c : {Case{100, 0, 4, 150}, {100, 3, 4, -150}, {101, 0, 2, 50}, {103, 0, 2, 52}})
        EXPECT_EQ(CarouselLayout::CardPosition(c.w, c.i, c.n), c.x) << c.w << " " << c.i << " " << c.n;
}

TEST_F(HomeManagerTest, TheGateRefusesOnlyOfflineOnceTheAllowedGamesAreUsedUp) {
    struct Case {
        bool enabled;
        int games, allowed;
        bool popUp, online, starts;
    };
    // Only the second row is refused: enabled, 1 of 1 games used, pop-up on and offline. Each
    // other row changes a condition that lets the start through: games left, a connection, the
    // gate disabled, or the pop-up switched off, the last two even after 5 games.
    const Case cases[] = {{true, 0, 1, true, false, true},   {true, 1, 1, true, false, false},
                          {true, 1, 1, true, true, true},    {false, 5, 1, true, false, true},
                          {true, 5, 1, false, false, true}};
    for (const Case& c : cases) {
        // Clears the count of the previous row, so that each refusal has to show exactly one
        // pop-up of its own.
        HomeReport::Clear();
        auto* gate = GameObject::Create("Gate")->AddComponent<FlightModeController>();
        FlightModeConfig cfg;
        cfg.FlightModeEnabled = c.enabled;
        cfg.AllowedGames = c.allowed;
        cfg.UsePopUp = c.popUp;
        gate->config = cfg;
        kit.games = c.games;
        engine::Network::SetReachabilityOverride(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : NetworkReachability::NotReachable);
        bool ran = false;
        EXPECT_EQ(gate->TryStartGame([&] { ran = true; }), c.starts);
        EXPECT_EQ(ran, c.starts);
        EXPECT_EQ(HomeReport::GatePopups(), c.starts ? 0 : 1);
        // The gate is removed and a frame is run before the next row, because only one controller
        // may be present at a time.
        GameObject::Destroy(gate->gameObject());
        Frames(1);
    }
    auto* first = GameObject::Create("Gate")->AddComponent<FlightModeController>();
    LogCapture log;
    auto* second = GameObject::Create("Gate2")->AddComponent<FlightModeController>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Two Flight Mode Controllers Present In Scene", LogLevel::Error));
    // The controller that came first stays the instance; the second one only causes the error.
    EXPECT_EQ(FlightModeController::Instance.get(), first);
    (void)second;
}

TEST_F(HomeManagerTest, TheOfflineTextIsTakenWithoutVideoTemplateAndAdsWithoutPlayerComplete) {
    // Only the text is given; the other flight settings are left out of the remote item.
    kit.flight = nlohmann::json{{"PopUpText", "Offline!"}};
    auto* gate = GameObject::Create("Gate")->AddComponent<FlightModeController>();
    GameObject* t = GameObject::Create("Text");
    t->AddComponent<RectTransform>();
    gate->_popUpText = t->AddComponent<Text>();
    gate->OnQuobixBraskInitFinished();
    EXPECT_EQ(gate->_popUpText->text(), "Offline!");
    bool done = false;
    gate->ShowAds([&] { done = true; });
    // No frame is run in between, so the callback has to be called from within ShowAds itself. A
    // caller that waits for it is not left hanging when no ad can be shown.
    EXPECT_TRUE(done);
}

TEST_F(HomeManagerTest, TheWatchShowsThePopupAfterALossAndHidesItWhenTheConnectionIsBack) {
    kit.games = 1;
    kit.flight = nlohmann::json{{"FlightModeEnabled", true}, {"InGamePopupEnabled", true}};
    auto* gate = GameObject::Create("Gate")->AddComponent<FlightModeController>();
    Frames(1);  // its own first-frame registration comes before the match's
    // Takes the remote settings that enable the in-game pop-up, so it comes before the watch is
    // registered.
    gate->OnQuobixBraskInitFinished();
    int off = 0, on = 0;
    gate->RegisterToInGameDisconnection([&] { ++off; }, [&] { ++on; });
    // A loss is noted at one poll and shown at the next; 5 s offline is enough.
    engine::Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    // 240 frames: 150 for the five seconds offline and 90 more to leave room for the polls that
    // note the loss and then show it.
    Frames(30 * 5 + 30 * 3);
    EXPECT_TRUE(gate->IsInGamePopupOpen());
    engine::Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Frames(30 * 3);
    EXPECT_FALSE(gate->IsInGamePopupOpen());
    // Each handler ran once although several polls found the same state; only a change is
    // reported.
    EXPECT_EQ(off, 1);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(HomeReport::InMatchPopups(), 1);
    EXPECT_EQ(HomeReport::Reconnections(), 1);
}
