/*
 * Tests the Kit facade by configuring it from JSON, running frames of a tenth of a second, and
 * reading back callbacks, typed records and the journal. Configure comes first in a test, and
 * delays then pass as frames run. Kit, frame loop and persistent path are global, so the fixture
 * resets the first two around a test and points the path at a new temporary folder. Calling Reset
 * and then Configure within a test stands for a second run of the program over the same folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "kit/Kit.h"

using namespace kit;
using engine::FrameLoop;

namespace {

struct Nested {
    int X = 1;
    KIT_REMOTE_FIELDS(X)
};
enum class Mode { A, B, C };
// Holds one field of each kind the tests convert: plain values, text, an array, an enum, a record
// and an array of records. The initialisers matter, because they are what remains when an item
// lacks a field or has the wrong type.
struct TestConfig {
    bool Flag = false;
    int Count = 3;
    float Ratio = 1.5f;
    std::string Name = "x";
    std::vector<int> Levels{1, 2};
    Mode Kind = Mode::A;
    Nested Inner;
    std::vector<Nested> Many;
    // The names listed here are also the JSON keys, so renaming a field changes which key it
    // reads.
    KIT_REMOTE_FIELDS(Flag, Count, Ratio, Name, Levels, Kind, Inner, Many)
};

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        FrameLoop::Reset();
        Kit::Reset();
        // mkdtemp writes the generated name into its argument, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/vorl-kit-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::set_persistentDataPath(dir);
    }
    void TearDown() override {
        // The kit is reset before the folder holding its journal and counters is deleted.
        Kit::Reset();
        FrameLoop::Reset();
        engine::Files::DeleteRecursive(dir, "/tmp");
        engine::Log::SetConsole(true);
    }
    static KitSettings Settings(const char* json) { return KitSettings::FromJson(nlohmann::json::parse(json)); }
    // At the default step ten frames make one second, which is how the frame counts below relate
    // to the configured delays.
    static void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(dt);
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> k;
        for (auto& e : Kit::journal().entries()) k.push_back(e["kind"]);
        return k;
    }
    std::string dir;
};

TEST_F(KitTest, InitFinishedIsRaisedOnceAndALateSubscriberIsNeverCalled) {
    Kit::Configure(Settings(R"({"initDelaySeconds": 1.0})"));
    int early = 0, late = 0;
    Kit::OnInitFinished().Subscribe([&] { ++early; });
    // Nine frames are 0.9 s, just short of the delay.
    Frames(9);
    EXPECT_EQ(early, 0);
    EXPECT_FALSE(Kit::IsInitialised());
    Frames(1);  // 1.0 s
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(Kit::IsInitialised());
    Kit::OnInitFinished().Subscribe([&] { ++late; });
    Frames(50);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(Kit::journal().OfKind("initFinished").size(), 1u);
}

TEST_F(KitTest, AKitThatNeverInitialisesNeverRaises) {
    // The delay may be the word "never" in place of a number. The 200 frames below cover 20 s, far
    // beyond the default delay.
    Kit::Configure(Settings(R"({"initDelaySeconds": "never"})"));
    int calls = 0;
    Kit::OnInitFinished().Subscribe([&] { ++calls; });
    Frames(200);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Kit::IsInitialised());
}

TEST_F(KitTest, ItemsApplyByFieldNameAndKeepTheDefaults) {
    Kit::Configure(Settings(R"({
        "initDelaySeconds": 0,
        "remoteItems": {"TestConfig": {"Flag": true, "Ratio": "oops", "Levels": [5], "Kind": 2,
                                       "Inner": {"X": 9}, "Many": [{"X": 4}, {}], "Mutlipliers": 1,
                                       "Count": 2.5}}
    })"));
    // Lets the zero delay run out, since items that are not cached cannot be read before
    // initialisation.
    Frames(1);
    // Capturing starts after the settings are parsed, so the warnings checked below come from
    // applying the item to the record.
    engine::LogCapture log;
    TestConfig c = Kit::GetRemoteItem<TestConfig>("TestConfig");
    EXPECT_TRUE(c.Flag);
    EXPECT_EQ(c.Count, 3);        // 2.5 is no int: default kept
    EXPECT_FLOAT_EQ(c.Ratio, 1.5f);  // wrong type: default kept
    EXPECT_EQ(c.Name, "x");       // absent: default kept
    // An array in the item replaces the default as a whole: [5] leaves one level, not three.
    EXPECT_EQ(c.Levels, (std::vector<int>{5}));
    // Enums arrive as their number, and 2 is C.
    EXPECT_EQ(c.Kind, Mode::C);
    EXPECT_EQ(c.Inner.X, 9);
    ASSERT_EQ(c.Many.size(), 2u);
    EXPECT_EQ(c.Many[0].X, 4);
    // The empty object in the array becomes a record with its own defaults, not a copy of the
    // element before it.
    EXPECT_EQ(c.Many[1].X, 1);
    EXPECT_TRUE(log.Contains("TestConfig.Ratio", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("TestConfig.Count", engine::LogLevel::Warning));
    // A key that matches no field is reported and otherwise ignored, which brings spelling
    // mistakes in a configuration to light.
    EXPECT_TRUE(log.Contains("Mutlipliers", engine::LogLevel::Warning));

    // No item of a type: a record with the constructor defaults.
    TestConfig d = Kit::GetRemoteItem<TestConfig>("OtherConfig");
    EXPECT_FALSE(d.Flag);
    EXPECT_EQ(d.Levels, (std::vector<int>{1, 2}));
    // The raw lookup returns null for a missing item, so a caller can tell absence from an item
    // that happens to equal the defaults.
    EXPECT_EQ(Kit::GetRemoteItemJson("OtherConfig"), nullptr);

    // A record's defaults as an item, and back.
    nlohmann::json item = ToRemoteItem(TestConfig{});
    EXPECT_EQ(item["Count"], 3);
    EXPECT_EQ(item["Inner"]["X"], 1);
    TestConfig back = ApplyRemoteItem<TestConfig>(&item, "TestConfig");
    // Comparing the JSON of both records covers the listed fields at once, nested ones included.
    EXPECT_EQ(ToRemoteItem(back), item);
}

TEST_F(KitTest, BeforeInitialisationOnlyACachedCopyIsHeld) {
    const char* items = R"("remoteItems": {"TestConfig": {"Count": 7}})";
    Kit::Configure(Settings((std::string("{\"initDelaySeconds\": 5, ") + items + "}").c_str()));
    EXPECT_FALSE(Kit::HasCachedRemoteItems());
    // The settings hold 7, but before initialisation and without a cache the constructor's 3 is
    // returned. Fifty frames complete the 5 s delay.
    EXPECT_EQ(Kit::GetRemoteItem<TestConfig>("TestConfig").Count, 3);
    Frames(50);
    EXPECT_EQ(Kit::GetRemoteItem<TestConfig>("TestConfig").Count, 7);

    Kit::Reset();
    FrameLoop::Reset();
    Kit::Configure(Settings((std::string("{\"initDelaySeconds\": \"never\", \"hasCachedRemoteItems\": true, ") + items +
                             "}")
                                .c_str()));
    EXPECT_TRUE(Kit::HasCachedRemoteItems());
    // No frame has run and initialisation will not come, so the 7 can only be from the cached
    // copy.
    EXPECT_EQ(Kit::GetRemoteItem<TestConfig>("TestConfig").Count, 7);
}

TEST_F(KitTest, TheJournalHoldsEveryRequestInOrder) {
    Kit::Configure(Settings(R"({"cohort": "liveops0"})"));
    EXPECT_EQ(Kit::cohort(), "liveops0");
    // The values have different C++ types on purpose: the journal records the type next to the
    // value, so 404L must stay a long and 1.5f a float.
    Kit::CustomEvent("mainview",
                     {{"game_count", 3},
                      {"total_mass", 2.5},
                      {"game_mode", "Timer"},
                      {"auto", true},
                      {"response_code", 404L},
                      {"score", 1.5f},
                      {"level_up_times", std::vector<int>{12, 30}}},
                     "custom", std::vector{AnalyticsProvider::GameAnalytics, AnalyticsProvider::ProductAnalytics,
                                           AnalyticsProvider::Kit});
    Kit::CustomEvent("wheel_show");
    Kit::SetCrashKey("GameStarted", "@1.5");
    Kit::GameStarted("City");
    Kit::GameFinished(true, 12.f, "City", {{"kills", 2}});
    // Configure itself writes the launch entry. No frame runs in this test, so no initFinished
    // entry can slip in between.
    EXPECT_EQ(Kinds(),
              (std::vector<std::string>{"launch", "event", "event", "crashKey", "gameStarted", "gameFinished"}));

    auto e = Kit::journal().Events("mainview");
    ASSERT_EQ(e.size(), 1u);
    const auto& props = e[0]["properties"];
    std::vector<std::string> names, types;
    for (auto& p : props) names.push_back(p["name"]), types.push_back(p["type"]);
    EXPECT_EQ(names, (std::vector<std::string>{"game_count", "total_mass", "game_mode", "auto", "response_code", "score",
                                               "level_up_times"}));
    EXPECT_EQ(types, (std::vector<std::string>{"int", "double", "string", "bool", "long", "float", "int[]"}));
    EXPECT_EQ(e[0]["type"], "custom");
    // Providers are written as numbers in the order they were passed, not sorted.
    EXPECT_EQ(e[0]["providers"], nlohmann::ordered_json::parse("[1, 2, 0]"));
    // Type and providers only when given.
    auto plain = Kit::journal().Events("wheel_show")[0];
    EXPECT_FALSE(plain.contains("type"));
    EXPECT_FALSE(plain.contains("providers"));
    EXPECT_TRUE(plain["properties"].empty());
    EXPECT_EQ(Kit::journal().OfKind("crashKey")[0]["value"], "@1.5");
    auto fin = Kit::journal().OfKind("gameFinished")[0];
    EXPECT_EQ(fin["completed"], true);
    EXPECT_EQ(fin["level"], "City");

    // The same lines in the persistent folder.
    std::ifstream file(dir + "/kit_journal.jsonl");
    // The file is read while the kit is still running, so entries must reach it as they are made
    // and not at shutdown. The ordered JSON type also makes the comparison sensitive to the order
    // of keys.
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), Kit::journal().entries().size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Kit::journal().entries()[i]);
}

TEST_F(KitTest, CountersLiveInThePersistentFolder) {
    Kit::Configure(KitSettings());
    EXPECT_EQ(Kit::appLaunches(), 1);
    EXPECT_EQ(Kit::gamesPlayed(), 0);
    Kit::GameStarted("City");
    Kit::GameStarted("Pirate");
    EXPECT_EQ(Kit::gamesPlayed(), 2);
    // Reset drops the state in memory but leaves the folder, so the next Configure reads the saved
    // counters and adds a launch.
    Kit::Reset();
    Kit::Configure(KitSettings());  // the next run
    EXPECT_EQ(Kit::appLaunches(), 2);
    EXPECT_EQ(Kit::gamesPlayed(), 2);
    Kit::Reset();
    Kit::Configure(Settings(R"({"gamesPlayed": 5})"));
    // A count given in the settings takes precedence over the stored 2.
    EXPECT_EQ(Kit::gamesPlayed(), 5);
    // A damaged counters file counts from zero.
    Kit::Reset();
    // Written between Reset and Configure, because the counters are read while configuring. The
    // launch count then becomes 0 + 1.
    engine::Files::WriteText(dir + "/kit_counters.json", "{ not json");
    engine::LogCapture log;
    Kit::Configure(KitSettings());
    EXPECT_EQ(Kit::gamesPlayed(), 0);
    EXPECT_EQ(Kit::appLaunches(), 1);
    EXPECT_TRUE(log.Contains("counters", engine::LogLevel::Warning));
}

TEST_F(KitTest, AdCallbacksAlwaysComeBackWithTheConfiguredOutcome) {
    Kit::Configure(Settings(R"({
        "rewardedVideo": {"default": {"latencySeconds": 0.5},
                          "placements": {"double_gold": {"outcome": "skipped"},
                                         "extra_time": {"available": false}}},
        "interstitial": {"default": {"available": false}},
        "banner": {"height": 90}
    })"));
    std::vector<std::string> got;
    // This placement has no entry of its own, so it takes the default: available, completed, and
    // answered after 0.5 s or five frames.
    EXPECT_TRUE(Kit::IsRewardedVideoAvailable("DoubleXP"));
    Kit::ShowRewardedVideo("DoubleXP", [&](bool ok) { got.push_back(std::string("DoubleXP ") + (ok ? "yes" : "no")); });
    EXPECT_FALSE(Kit::IsRewardedVideoAvailable("DoubleXP"));  // one at a time
    // Four frames are 0.4 s, so the answer is still due. The fifth frame runs with the time scale
    // at zero and must deliver it all the same.
    Frames(4);
    EXPECT_TRUE(got.empty());
    engine::Time::set_timeScale(0.f);  // videos run on the unscaled clock
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"DoubleXP yes"}));
    engine::Time::set_timeScale(1.f);

    Kit::ShowRewardedVideo("double_gold", [&](bool ok) { got.push_back(std::string("double_gold ") + (ok ? "yes" : "no")); });
    Frames(6);
    EXPECT_FALSE(Kit::IsRewardedVideoAvailable("extra_time"));
    // An unavailable placement still gets its answer, false, and gets it on the next frame. A
    // caller waiting for the callback is therefore not left hanging.
    Kit::ShowRewardedVideo("extra_time", [&](bool ok) { got.push_back(std::string("extra_time ") + (ok ? "yes" : "no")); });
    Kit::ShowRewardedVideo("extra_time", nullptr);  // no handler: nothing to call
    // The interstitial is unavailable too, and its callback carries no result: the game simply
    // goes on.
    Kit::ShowInterstitial("GameOver", [&] { got.push_back("GameOver"); });
    Kit::ShowBanner([&](float h) { got.push_back("banner " + std::to_string(static_cast<int>(h))); });
    EXPECT_EQ(got.size(), 2u);  // never called back inside the request
    Frames(1);
    // Answers due on the same frame arrive in the order of the requests.
    EXPECT_EQ(got, (std::vector<std::string>{"DoubleXP yes", "double_gold no", "extra_time no", "GameOver", "banner 90"}));
    EXPECT_TRUE(Kit::bannerShown());

    auto results = Kit::journal().OfKind("adResult");
    // The five are DoubleXP, double_gold, two for extra_time and the interstitial. The request
    // without a handler is recorded as well, while the banner adds no entry of this kind.
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0]["outcome"], "completed");
    EXPECT_EQ(results[1]["outcome"], "skipped");
    EXPECT_EQ(results[2]["shown"], false);
    EXPECT_EQ(Kit::journal().OfKind("adRequest").size(), 5u);
}

TEST_F(KitTest, ScriptedRewardedVideosAnswerInTurnThenThePlacementSettings) {
    // The script answers requests by turn, whatever the placement. The 7 is not a valid answer and
    // is dropped, so three entries remain, and after them the default outcome applies.
    Kit::Configure(Settings(R"({
        "rewardedVideo": {"default": {"latencySeconds": 0.1, "outcome": "failed"},
                          "script": ["completed", "closedEarly", "none", 7]}
    })"));
    std::vector<std::string> got;
    auto show = [&](const char* placement) {
        Kit::ShowRewardedVideo(placement, [&got, placement](bool ok) { got.push_back(std::string(placement) + (ok ? " yes" : " no")); });
        // The latency of 0.1 s is one frame, so three frames finish a video before the next
        // request.
        Frames(3);
    };
    // Asking for availability looks at the next answer without using it up, so the show that
    // follows still receives "completed".
    EXPECT_TRUE(Kit::IsRewardedVideoAvailable("extra_time"));
    show("extra_time");
    EXPECT_TRUE(Kit::IsRewardedVideoAvailable("half_time_boost"));
    show("half_time_boost");
    EXPECT_FALSE(Kit::IsRewardedVideoAvailable("extra_time")) << "the script's next answer is: none ready";
    show("extra_time");
    EXPECT_TRUE(Kit::IsRewardedVideoAvailable("extra_time")) << "script used up (the bad entry was dropped)";
    show("extra_time");
    EXPECT_EQ(got, (std::vector<std::string>{"extra_time yes", "half_time_boost no", "extra_time no", "extra_time no"}));
    auto results = Kit::journal().OfKind("adResult");
    ASSERT_EQ(results.size(), 4u);
    // The script's "closedEarly" is journalled as skipped, the same outcome word the placement
    // settings use.
    EXPECT_EQ(results[1]["outcome"], "skipped");
    EXPECT_EQ(results[2]["shown"], false);
    EXPECT_EQ(results[3]["outcome"], "failed");
}

TEST_F(KitTest, ConsentCrossPromotionRaterAndDelayedCalls) {
    Kit::Configure(Settings(R"({"consentApplies": true})"));
    std::vector<std::string> got;
    Kit::RequestConsentApplicability([&](bool applies) { got.push_back(applies ? "applies" : "no"); });
    Kit::ShowConsentSettings([&] { got.push_back("closed"); });
    Kit::DelayedCall(1.f, [&] { got.push_back("delayed"); });
    Kit::ShowCrossPromo();
    EXPECT_TRUE(Kit::crossPromoShown());
    Kit::HideCrossPromo();
    EXPECT_FALSE(Kit::crossPromoShown());
    Kit::ShowRater();
    Frames(1);
    // Both consent answers arrive one frame after the requests, in the order they were made. The
    // delayed call needs the full second, ten frames in all.
    EXPECT_EQ(got, (std::vector<std::string>{"applies", "closed"}));
    Frames(9);
    EXPECT_EQ(got.back(), "delayed");
    // Showing and hiding are recorded as separate entries.
    EXPECT_EQ(Kit::journal().OfKind("crossPromo").size(), 2u);
    EXPECT_EQ(Kit::journal().OfKind("rater").size(), 1u);
}

TEST_F(KitTest, SettingsFallBackToDefaultsOnBadInput) {
    engine::LogCapture log;
    KitSettings s = Settings(R"({"initDelaySeconds": -3, "cohort": 5, "banner": {"height": "tall"},
                                 "rewardedVideo": {"default": {"outcome": "maybe"}}, "remoteItems": {"A": 1}})");
    // A negative delay falls back to 1 s. It does not turn into an empty value, so the kit still
    // initialises.
    EXPECT_EQ(s.initDelaySeconds, std::optional<double>(1.0));
    EXPECT_EQ(s.cohort, "default");
    EXPECT_FLOAT_EQ(s.bannerHeight, 50.f);
    EXPECT_EQ(s.rewardedVideo.defaults.outcome, AdOutcome::Completed);
    EXPECT_TRUE(s.remoteItems.empty());
    // One warning for each of the five bad values: delay, cohort, banner height, outcome, and the
    // item A, which is not an object.
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 5);

    bool ok = true;
    // A file that cannot be read clears the flag and logs an error, yet the returned settings are
    // complete defaults that a caller can go on with.
    KitSettings missing = KitSettings::Load(dir + "/none.json", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("cannot read", engine::LogLevel::Error));
    EXPECT_TRUE(missing.initDelaySeconds.has_value());

    // The shipped settings read cleanly.
    log.Clear();
    // The path is built from the source folder, so the check does not depend on the working
    // directory. The log was cleared just before, so the zero below counts this file alone.
    KitSettings shipped = KitSettings::Load(std::string(VORL_SOURCE_DIR) + "/content/kit/KitSettings.json", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(shipped.bannerHeight, 50.f);
}

}  // namespace
