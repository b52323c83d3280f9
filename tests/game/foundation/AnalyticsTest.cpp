// The analytics events and crash-report keys, as the kit receives them.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Links.h"
#include "game/foundation/TextNumbers.h"
#include "game/match/BaseGameManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "kit/Kit.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace {

// Writes every call down in one list, in the order the game made them.
struct RecordingKit : KitCalls::Backend {
    // One kit call in a common shape. The kind tells which method was called, the name holds the
    // event, crash key, level or placement, and the value holds the crash key's text or the match
    // result. Fields that a call does not have stay empty.
    struct Call {
        std::string kind, name;
        KitCalls::Properties properties;
        std::vector<int> providers;
        std::string value;
    };
    std::vector<Call> calls;
    int games = 3;
    // This overload leaves the provider list empty, so a check for {1, 2, 0} also proves that the
    // game used the overload that takes providers.
    void CustomEvent(const std::string& name, const KitCalls::Properties& p) override {
        calls.push_back({"event", name, p, {}, ""});
    }
    void CustomEvent(const std::string& name, const KitCalls::Properties& p, const std::vector<int>& providers) override {
        calls.push_back({"event", name, p, providers, ""});
    }
    void SetCrashKey(const std::string& key, const std::string& value) override {
        calls.push_back({"crash", key, {}, {}, value});
    }
    void GameStarted(const std::string& level) override { calls.push_back({"started", level, {}, {}, ""}); }
    void GameFinished(bool completed, float score, const std::string& level, const KitCalls::Properties& p) override {
        // std::to_string prints six decimals, so a won match with a score of 120 is stored as "won
        // 120.000000".
        calls.push_back({"finished", level, p, {}, std::string(completed ? "won " : "lost ") + std::to_string(score)});
    }
    void RewardedVideoButtonShown(const std::string& placement) override {
        calls.push_back({"rv button", placement, {}, {}, ""});
    }
    // Answers from the games field without adding a call, so reading the count does not disturb
    // the recorded sequence.
    int GameCount() override { return games; }

    const Call* Find(const std::string& kind, const std::string& name) const {
        for (const Call& c : calls)
            if (c.kind == kind && c.name == name) return &c;
        return nullptr;
    }
    // Joins kind and name, as in "crash:MainView", so that one comparison checks which calls were
    // made, how many there were and their order.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.kind + ":" + c.name);
        return out;
    }
};

// Takes the keys in iteration order, so comparing with a literal list checks the order of the
// properties as well as their presence.
std::vector<std::string> Keys(const KitCalls::Properties& p) {
    std::vector<std::string> out;
    for (auto it = p.begin(); it != p.end(); ++it) out.push_back(it.key());
    return out;
}

// A running match whose counters the test sets.
class CountingMatch : public BaseGameManager {
public:
    // The match callbacks have empty bodies, so nothing a match would normally do can change the
    // counters behind the test's back.
    void FixedUpdate() override {}
    void RegisterFallingObject(FallingObject*) override {}
    void UnregisterFallingObject(FallingObject*) override {}
    void ProcessKill(int, int) override {}
    // Writes the inherited counters directly; GameEnd later reports them as death_count and
    // mass_collected.
    void Set(int deaths, double mass) {
        _deathCount = deaths;
        _massCollected = mass;
    }
};

// Only the id is filled in, because that is the part the reports show as game_mode; the rest keeps
// its defaults.
std::shared_ptr<GameModeParameters> Mode(const std::string& id) {
    auto m = std::make_shared<GameModeParameters>();
    m->id = id;
    return m;
}
// The id becomes the level name of the started and finished calls, as in "finished:Pirates".
std::shared_ptr<MapParameters> MapRecord(const std::string& id) {
    auto m = std::make_shared<MapParameters>();
    m->id = id;
    return m;
}

}  // namespace

class Analytics : public FoundationTest {
protected:
    RecordingKit kit;
    AnalyticsController* analytics = nullptr;
    ABTestLoader* loader = nullptr;
    void SetUp() override {
        FoundationTest::SetUp();
        KitCalls::SetBackend(&kit);
        // The running match is shared static state. Clearing it here means that a test which does
        // not call Registries starts without a match.
        BaseGameManager::Instance.Reset();
        loader = engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>();
        analytics = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsController>();
    }
    void TearDown() override {
        BaseGameManager::Instance.Reset();
        // The skin hook is static too, so a lambda set by one test would otherwise still answer in
        // the next.
        Links::CurrentSkinTemplateName.Reset();
        FoundationTest::TearDown();
        KitCalls::SetBackend(nullptr);
    }
    // Mode "BattleRoyale" on the map "Pirates", rank 2, and a running match.
    CountingMatch* Registries() {
        auto* modes = engine::GameObject::Create("Modes")->AddComponent<GameModeManager>();
        modes->SetCurrentMode(Mode("BattleRoyale"));
        auto* maps = engine::GameObject::Create("Maps")->AddComponent<MapManager>();
        maps->SetCurrentMap(MapRecord("Pirates"));
        // The rank comes from this XP and the three thresholds below: 350 against 100, 200 and 300
        // gives the rank_level of 2 that the tests expect. Changing either side means changing
        // those checks.
        PlayerData::Instance()->SetXp(350);
        {
            // The batch covers both creating the component and filling in its ranks, and the
            // braces end it before the match is created.
            engine::World::Batch batch;
            auto* rank = engine::GameObject::Create("Rank")->AddComponent<RankManager>();
            rank->references.ranks = {{nullptr, engine::Color::white(), 100}, {nullptr, engine::Color::white(), 200},
                                      {nullptr, engine::Color::white(), 300}};
        }
        return engine::GameObject::Create("Match")->AddComponent<CountingMatch>();
    }
    // Builds the text expected in the time-stamped crash keys: "@" followed by the formatted
    // engine time. It reads the clock when called, so compare it before any further frame runs.
    static std::string Clock() {
        std::string value = "@";
        value += TextNumbers::Format(engine::Time::time());
        return value;
    }
};

TEST_F(Analytics, RegistersItselfAsTheAnalyticsService) { EXPECT_EQ(QuobixServiceLocator::Analytics(), analytics); }

TEST_F(Analytics, MatchEndReportsTheRunningMatchAndOnlyGivenLevelUpTimes) {
    CountingMatch* match = Registries();
    // 41.25 has an exact binary form, so the mass can be compared with plain equality further
    // down.
    match->Set(2, 41.25);
    Links::CurrentSkinTemplateName.Set([] { return std::string("Skin_Tiger"); });
    // Lets some frames pass first, so that the time stamp is checked on a clock that has already
    // run.
    Frames(10);

    // An absent list and an empty one must both leave level_up_times out of the report; the key is
    // expected when there is at least one time to send.
    struct Case {
        const char* name;
        std::optional<std::vector<int>> levelUps;
        bool listed;
    } cases[] = {{"absent", std::nullopt, false}, {"empty", std::vector<int>{}, false}, {"given", std::vector<int>{4, 9}, true}};
    for (const Case& c : cases) {
        // Without this, indexes 0 and 1 below would still point at the first case's calls.
        kit.calls.clear();
        analytics->GameEnd(true, 120, 3, 2, c.levelUps);
        // An assertion rather than an expectation, because the lines after it index into the calls
        // and need both to be there.
        ASSERT_EQ(kit.Sequence(), (std::vector<std::string>{"crash:GameEnded", "finished:Pirates"})) << c.name;
        EXPECT_EQ(kit.calls[0].value, Clock());
        const auto& p = kit.calls[1].properties;
        std::vector<std::string> keys = {"kills",         "rank_level", "game_mode",     "leaderboard_position",
                                         "skin",          "death_count", "mass_collected"};
        // Appended at the end because the report adds this key after the seven fixed ones, and the
        // comparison is sensitive to order.
        if (c.listed) keys.push_back("level_up_times");
        EXPECT_EQ(Keys(p), keys) << c.name;
        EXPECT_EQ(kit.calls[1].value, "won 120.000000");
        EXPECT_EQ(p["kills"], 3);
        EXPECT_EQ(p["rank_level"], 2);
        EXPECT_EQ(p["game_mode"], "BattleRoyale");
        EXPECT_EQ(p["leaderboard_position"], 2);
        EXPECT_EQ(p["skin"], "Skin_Tiger");
        EXPECT_EQ(p["death_count"], 2);
        EXPECT_EQ(p["mass_collected"], 41.25);
        // Read only where the key is expected: p is a const reference, so looking up a missing key
        // could not create an entry for it.
        if (c.listed) {
            EXPECT_EQ(p["level_up_times"], (std::vector<int>{4, 9}));
        }
    }
}

TEST_F(Analytics, WithoutRegistriesMatchOrSkinTheReportsStillGoOut) {
    // With no map registered the level name is empty, so the calls appear as "started:" and
    // "finished:" with nothing after the colon.
    analytics->GameStart();
    // Leaves out the level-up times, which relies on the parameter's default.
    analytics->GameEnd(false, 0, 0, 7);
    analytics->MainView();
    EXPECT_EQ(kit.Sequence(), (std::vector<std::string>{"crash:GameStarted", "started:", "crash:GameEnded",
                                                         "finished:", "crash:MainView", "event:mainview"}));
    // Index 3 is the finished call: GameStart and GameEnd each make a crash key and then a report,
    // giving 0 and 1, then 2 and 3.
    const auto& end = kit.calls[3].properties;
    EXPECT_EQ(end["game_mode"], "");
    EXPECT_EQ(end["skin"], "");
    EXPECT_EQ(end["death_count"], 0);
    EXPECT_EQ(end["rank_level"], 0);
}

TEST_F(Analytics, MainViewAndMatchStart) {
    Registries();
    PlayerData::Instance()->SetTotalMass(1234.5);
    // Goes through both settings of the loader's config, which decides whether control_type reads
    // "AutoRun" or "Default". The flag is changed after the controller exists, so the value has to
    // be looked up when the event is sent.
    for (bool autoRun : {false, true}) {
        kit.calls.clear();
        loader->generalConfig.AutoRunControls = autoRun;
        analytics->MainView();
        ASSERT_EQ(kit.Sequence(), (std::vector<std::string>{"crash:MainView", "event:mainview"}));
        const auto& e = kit.calls[1];
        // Compares the whole object, so an extra property fails the test just as a missing or
        // wrong one does.
        EXPECT_EQ(e.properties, (KitCalls::Properties{{"game_count", 3},
                                                      {"rank_level", 2},
                                                      {"game_mode", "BattleRoyale"},
                                                      {"total_mass", 1234.5},
                                                      {"control_type", autoRun ? "AutoRun" : "Default"}}));
        EXPECT_EQ(e.providers, (std::vector<int>{1, 2, 0}));
    }
    kit.calls.clear();
    analytics->GameStart();
    EXPECT_EQ(kit.Sequence(), (std::vector<std::string>{"crash:GameStarted", "started:Pirates"}));
}

TEST_F(Analytics, OffersPileUpAndModePickerEvents) {
    Frames(3);
    // Each row pairs one report with its property keys and its crash key. The names must be given
    // separately because they follow no common rule: Extra_Time_Trigger goes with ExtraTimeShown,
    // the extra-time event says game_type where the half-time event says game_mode, and
    // Revenge_Used has level_number in place of rank_level. Apart from game_count, the property
    // values are not compared.
    struct Case {
        const char* event;
        // Stored as a function so that the report is sent inside the loop, after the call list has
        // been cleared, and not while the table is built.
        std::function<void()> send;
        std::vector<std::string> keys;
        const char* crashKey;
    } cases[] = {
        {"Extra_Time_Trigger", [&] { analytics->ExtraTimeTriggered(12.5f, 1, 4, "Timer"); },
         {"game_count", "score", "kills", "rank_level", "game_type"}, "ExtraTimeShown"},
        {"Half_Time_Trigger", [&] { analytics->HalfTimeTriggered(12.5f, 1, 4, "SpeedRun"); },
         {"game_count", "score", "kills", "rank_level", "game_mode"}, "HalfTimeShown"},
        {"Revenge_Used", [&] { analytics->RevengeUsed(12.5f, 1, 4, "Timer"); },
         {"game_count", "score", "kills", "level_number", "game_mode"}, "RevengeUsed"},
        {"pile_up_shown", [&] { analytics->PileUpShown(10, 90, 100, true, false); },
         {"game_count", "mass_collected", "total_mass_before", "total_mass_after", "RV_used", "skin_unlocked"},
         "Pile Up Used"},
        {"game_mode_clicked", [&] { analytics->GameModeClicked("SpeedRun", "Timer"); },
         {"game_count", "mode_chosen", "mode_previous"}, "game_mode_clicked"},
    };
    for (const Case& c : cases) {
        kit.calls.clear();
        c.send();
        // The properties are gathered first, then the crash key, then the event.
        ASSERT_EQ(kit.Sequence(), (std::vector<std::string>{std::string("crash:") + c.crashKey,
                                                             std::string("event:") + c.event}));
        EXPECT_EQ(kit.calls[0].value, Clock()) << c.event;
        EXPECT_EQ(Keys(kit.calls[1].properties), c.keys) << c.event;
        EXPECT_EQ(kit.calls[1].properties["game_count"], 3) << c.event;
        EXPECT_EQ(kit.calls[1].providers, (std::vector<int>{1, 2, 0})) << c.event;
    }
}

TEST_F(Analytics, ABoughtSkinWithoutANameStillReports) {
    analytics->LogBuySkin("", "mass", 300);
    // Here the event goes out before the crash key, the reverse of the offer events above, so
    // index 0 is the event and index 1 the crash key.
    ASSERT_EQ(kit.Sequence(), (std::vector<std::string>{"event:SkinBought", "crash:Skin_Bought"}));
    EXPECT_EQ(kit.calls[0].properties,
              (KitCalls::Properties{{"skin", ""}, {"currency_type", "mass"}, {"amount", 300.0}, {"game_count", 3}}));
    EXPECT_EQ(kit.calls[1].value, "");
    analytics->RVButtonDisplayed(AnalyticsController::RV_Double_Gold);
    // The button report was the last call made, so it is read from the back; the constant has to
    // arrive as the placement "double_gold".
    EXPECT_EQ(kit.calls.back().kind + ":" + kit.calls.back().name, "rv button:double_gold");
}

// Through the kit stand-in itself: what its journal holds is what the providers get.
class AnalyticsThroughTheKit : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        kit::Kit::Reset();
        KitCalls::SetBackend(nullptr);
        BaseGameManager::Instance.Reset();
        engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>();
        analytics = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsController>();
    }
    void TearDown() override {
        // The kit is reset after the base teardown, so journal entries made while the world goes
        // away are cleared as well.
        FoundationTest::TearDown();
        kit::Kit::Reset();
    }
    AnalyticsController* analytics = nullptr;
    // Lists the properties as "name:type" in journal order, so a value that changes type on its
    // way to the providers is noticed even when its number still matches.
    static std::vector<std::string> Types(const nlohmann::ordered_json& event) {
        std::vector<std::string> out;
        for (const auto& p : event["properties"]) out.push_back(p["name"].get<std::string>() + ":" + p["type"].get<std::string>());
        return out;
    }
};

TEST_F(AnalyticsThroughTheKit, ValueTypesProvidersAndEventTypeSurvive) {
    PlayerData::Instance()->SetTotalMass(16777217.25);  // more digits than a float holds
    analytics->MainView();
    analytics->GameEnd(true, 50, 1, 1, std::vector<int>{3, 8});
    // The response code is larger than a 32-bit int can hold (at most 2147483647). Cut to 32 bits,
    // 5000000000 would arrive as 705032704, so the value check below proves that it stays a long
    // all the way.
    AnalyticsController::RemoteConfigCompleted("timeout", 5000000000LL, true, false);

    auto main = kit::Kit::journal().Events("mainview");
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0]["type"], "custom");
    EXPECT_EQ(main[0]["providers"], (nlohmann::ordered_json{1, 2, 0}));
    EXPECT_EQ(Types(main[0]), (std::vector<std::string>{"game_count:int", "rank_level:int", "game_mode:string",
                                                         "total_mass:double", "control_type:string"}));
    // Index 3 is total_mass. Above 16777216 a float moves in steps of 2, so a detour through float
    // would give 16777218 here.
    EXPECT_EQ(main[0]["properties"][3]["value"], 16777217.25);

    auto finished = kit::Kit::journal().OfKind("gameFinished");
    ASSERT_EQ(finished.size(), 1u);
    // The seven fixed match properties take indexes 0 to 6, so the optional level-up times come at
    // 7.
    const auto& levelUps = finished[0]["properties"][7];
    EXPECT_EQ(levelUps["name"], "level_up_times");
    EXPECT_EQ(levelUps["type"], "int[]");
    EXPECT_EQ(levelUps["value"], (nlohmann::ordered_json{3, 8}));

    auto remote = kit::Kit::journal().Events("remote_config_received");
    ASSERT_EQ(remote.size(), 1u);
    // The word "timeout" plays two parts here: it is the text passed in as the error, and also the
    // name of a separate bool property.
    EXPECT_EQ(Types(remote[0]),
              (std::vector<std::string>{"timeout:bool", "error:string", "response_code:long", "has_cache:bool"}));
    EXPECT_EQ(remote[0]["properties"][2]["value"], 5000000000LL);
}
