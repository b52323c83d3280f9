// Cheats, the frame-time overlay and the kept debug root.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>

#include "engine/core/Time.h"

#include "engine/core/GameObject.h"
#include "game/foundation/Links.h"
#include "game/tools/CheatsManager.h"
#include "game/tools/DebugManager.h"
#include "game/tools/DevActions.h"
#include "game/tools/FPSDisplay.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/PlayerData.h"
#include "game/tools/ABTestController.h"
#include "game/tools/ABTestSwitcherWindow.h"
#include "game/tools/CheatPanel.h"
#include "tests/support/DataDirTest.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingGameManager.h"

using namespace Quobix::Tools;
using engine::GameObject;

namespace {
// Presses the cheats, the frame-time overlay, the debug root and the A/B window through their own
// methods and reads back what they leave behind. Cheats act on the match manager in the scene, and
// here its FinishGame only counts, so a finished match is seen without being played. The list of
// applied cheats and the power-mode link are static, so the fixture clears them around each test.
// The A/B window takes its tests from the controller set up just before it and its load state and
// pick from saved preferences, which it reads again at each Show.
class CountingGameManager : public RecordingGameManager {
public:
    void FinishGame() override { ++finished; }
    int finished = 0;
};
}  // namespace

class CheatsTest : public EngineTest {
protected:
    void BeforeEach() override {
        CheatsManager::Applied().clear();
        // The link counts its calls instead of starting a power mode, which makes an unwanted call
        // visible as a number.
        Links::CheatStartBlackvorl.Set([this] { ++powerModes; });
    }
    void AfterEach() override {
        // The link is static and its function holds this fixture's pointer, so it must be cleared
        // before the fixture is gone.
        Links::CheatStartBlackvorl.Reset();
        CheatsManager::Applied().clear();
    }
    // The order here is the order in which the applied names are expected later.
    static void All(CheatsManager* c) {
        c->KillYourself();
        c->MaxSize();
        c->MinSize();
        c->FinishGame();
        c->StartBlackVorl();
    }
    int powerModes = 0;
};

TEST_F(CheatsTest, NothingHappensAtHomeEvenAfterAMatchManagerWasDestroyed) {
    auto* cheats = GameObject::Create("Cheats")->AddComponent<CheatsManager>();
    All(cheats);
    auto* match = GameObject::Create("Match")->AddComponent<CountingGameManager>();
    // The frame completes the destruction. The second round of cheats must then find no manager at
    // all, and not use the one that has gone.
    GameObject::Destroy(match->gameObject());
    Frames(1);
    All(cheats);
    EXPECT_TRUE(CheatsManager::Applied().empty());
    EXPECT_EQ(powerModes, 0);
}

TEST_F(CheatsTest, MatchCheatsReachTheManagerButThePowerModeOnlyTheTimedMatch) {
    auto* match = GameObject::Create("Match")->AddComponent<CountingGameManager>();
    auto* cheats = GameObject::Create("Cheats")->AddComponent<CheatsManager>();
    Frames(1);
    All(cheats);
    EXPECT_EQ(match->finished, 1);
    EXPECT_EQ(powerModes, 0);  // not the timed match's manager
    // StartBlackVorl is missing from the list although it was called last: a cheat that was
    // refused is not recorded as applied.
    EXPECT_EQ(CheatsManager::AppliedNames(), (std::vector<std::string>{"KillYourself", "MaxSize", "MinSize", "FinishGame"}));
}

TEST_F(CheatsTest, UnsetPowerModeLinkLogsAndDoesNothing) {
    // BeforeEach has set the link, so it has to be cleared first to reach the unset case.
    Links::CheatStartBlackvorl.Reset();
    engine::LogCapture log;
    Links::CheatStartBlackvorl();
    EXPECT_TRUE(log.Contains("no power modes in this build"));
}

TEST(FPSDisplayText, ConvergesAndSizesItsLabel) {
    FPSDisplay fps;
    EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "0.0 ms (0 fps)");  // no frame yet: no division by 0
    // The shown time is smoothed and only approaches the real step, so it takes many equal steps
    // to settle: 1/30 s becomes 33.3 ms and 30 fps.
    for (int i = 0; i < 300; ++i) fps.Step(1.0f / 30);
    EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "33.3 ms (30 fps)");
    auto label = FPSDisplay::LabelFor(1920, 1080);
    EXPECT_EQ(label.width, 1920);
    // For a height of 1080 the label is 2 percent high, 21.6 cut to 21, and its font is 5 percent,
    // 54.
    EXPECT_EQ(label.height, 21);
    EXPECT_EQ(label.fontSize, 54);
    // Locale-free digits.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // 0.0125 s is 12.5 ms, and 1 / 0.0125 is 80. A formatter that followed the German locale would
    // write "12,5".
    EXPECT_EQ(FPSDisplay::Text(0.0125f), "12.5 ms (80 fps)");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

class DebugManagerTest : public EngineTest {};

TEST_F(DebugManagerTest, ASecondRootDestroysItselfAndTheFirstStays) {
    auto* first = GameObject::Create("DebugManager")->AddComponent<DebugManager>();
    auto* second = GameObject::Create("DebugManager2")->AddComponent<DebugManager>();
    // The Ref turns false once its object is destroyed, while the plain pointer would dangle and
    // could not be asked.
    engine::Ref<DebugManager> secondRef(second);
    Frames(1);
    EXPECT_EQ(DebugManager::Instance(), first);
    EXPECT_FALSE(secondRef);
    ASSERT_TRUE(first->cheats());
    // Run returns whether an action of that name was there to run; the root has registered this
    // one by now.
    EXPECT_TRUE(DevActions::Run("DebugManager.FPSDisplay"));
    EXPECT_EQ(first->OpenWindows(), (std::vector<std::string>{"FPSDisplay"}));
    // Paused game: the overlay keeps counting real frame time.
    engine::Time::set_timeScale(0);
    Frames(3);
    // The overlay was opened after the last frame, so it has only seen frames at scale 0. Scaled
    // time would have left it at 0.
    EXPECT_GT(first->fps()->deltaTime, 0.f);
    engine::Time::set_timeScale(1);
    GameObject::Destroy(first->gameObject());
    Frames(1);
    // The action is withdrawn with its root, so the name no longer leads into a destroyed object.
    EXPECT_FALSE(DevActions::Run("DebugManager.FPSDisplay"));
}

// The A/B debug window: load state, pick, pages and cheat rows.
class ABTestWindowTest : public DataDirTest {
protected:
    ABTestWindowTest() : DataDirTest("vorl-abtest-window") {}
    ABTestController* controller = nullptr;
    ABTestSwitcherWindow* window = nullptr;

    void BeforeEach() override {
        DataDirTest::BeforeEach();
        controller = GameObject::Create("ABTestController")->AddComponent<ABTestController>();
        // Made to be awkward: "a" stands in two lists with different UUIDs, the second list holds
        // a bare number, and the third has no tests.
        auto settings = ABTestSettings::FromJson(R"({"_tests": [
            {"Title": "One", "_tests": [{"TestName": "a", "UUID": "uuid-a1"}, {"TestName": "b", "UUID": "uuid-b"}]},
            {"Title": "Two", "_tests": [{"TestName": "a", "UUID": "uuid-a2"}, 7]},
            {"Title": "Three"}]})");
        ASSERT_TRUE(settings);
        controller->_abTest = *settings;
        window = GameObject::Create("Window")->AddComponent<ABTestSwitcherWindow>();
        // Set before any frame runs, because a window left at its default removes itself within
        // the first frames.
        window->removeBeforeFirstFrame = false;
    }
    // Works only after a Show has built the rows. An unknown name fails the test but still returns
    // the first row, since a reference has to refer to something.
    CheatPanel& RowOf(const std::string& name) {
        for (auto& p : window->Cheats)
            if (p->panelname == name) return *p;
        ADD_FAILURE() << "no row " << name;
        return *window->Cheats.front();
    }
};

TEST_F(ABTestWindowTest, ShowsTheLoadStateAndThePickWithNoneWhenAbsent) {
    using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;
    // Only 1 and 2 mean loaded; 0, an unknown 7 and an absent key all read as an error.
    struct Case {
        std::optional<int> state;
        const char* text;
        engine::Color colour;
    } cases[] = {{2, "LOADED CACHE", {0, 0, 1, 1}}, {1, "LOADED", {0, 1, 0, 1}}, {0, "ERROR", {1, 0, 0, 1}},
                 {7, "ERROR", {1, 0, 0, 1}},        {std::nullopt, "ERROR", {1, 0, 0, 1}}};
    for (const auto& c : cases) {
        if (c.state) BinaryPrefs::SetInt("CONFIGS_LOADED", *c.state);
        else BinaryPrefs::DeleteKey("CONFIGS_LOADED");
        window->Show();
        EXPECT_EQ(window->ConfigLoadedText, c.text);
        EXPECT_EQ(window->ConfigLoaded.r, c.colour.r);
        EXPECT_EQ(window->ConfigLoaded.g, c.colour.g);
        EXPECT_EQ(window->ConfigLoaded.b, c.colour.b);
    }
    EXPECT_EQ(window->DebugUUID, "NONE");
    EXPECT_EQ(window->testName, "NONE");

    // A cohort button stores the pick; the next Show shows it, the first test's UUID winning.
    ASSERT_EQ(window->Screens.size(), 3u);
    // Only the bare number is dropped; the valid "a" beside it keeps its button.
    ASSERT_EQ(window->Screens[1]->_buttons.size(), 1u) << "the malformed group is skipped";
    window->Screens[1]->_buttons[0].onClick();
    EXPECT_EQ(window->testName, "NONE");
    window->Show();
    EXPECT_EQ(window->testName, "a");
    // The button of the second list was pressed, yet the first list's UUID appears: only the name
    // is stored, and the search for it stops at the first match.
    EXPECT_EQ(window->DebugUUID, "uuid-a1");
    engine::PlayerPrefs::SetString(ABTestController::OVERRIDE_KEY, "nobody");
    window->Show();
    EXPECT_EQ(window->testName, "nobody");
    // A stored name that no list contains is still shown as it is, but there is no UUID to go with
    // it.
    EXPECT_EQ(window->DebugUUID, "NONE");
}

TEST_F(ABTestWindowTest, PagesWrapAndTheWindowIsBuiltOnce) {
    window->Show();
    // Gives the index of the active page, or -1 when none is active.
    auto shown = [&] {
        int n = -1;
        for (size_t i = 0; i < window->Screens.size(); ++i)
            if (window->Screens[i]->active) n = static_cast<int>(i);
        return n;
    };
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(window->Screens[0]->_header, "One");
    window->GoLeft();
    // Left of page 0 is the last of the three, and right of that is page 0 again.
    EXPECT_EQ(shown(), 2);
    window->GoRight();
    EXPECT_EQ(shown(), 0);
    window->GoLeft();
    window->GoRight();
    window->GoRight();
    EXPECT_EQ(shown(), 1);
    window->CloseClick();
    window->Show();
    // Building again at the second Show would have left six pages instead of three.
    EXPECT_EQ(window->Screens.size(), 3u);
    EXPECT_EQ(window->Cheats.size(), 3u);
    EXPECT_EQ(shown(), 1) << "the page shown survives hiding";
}

TEST_F(ABTestWindowTest, CheatRowsShowRankGoldAndSkinsAndGoldStopsAtZero) {
    auto* data = PlayerData::Instance();
    data->SetTotalMass(300);
    window->Show();
    EXPECT_EQ(RowOf("GOLD").panelAmount, "300");
    EXPECT_EQ(RowOf("SKINS").panelAmount, "-1");
    EXPECT_EQ(RowOf("RANK").panelAmount, "0");
    RowOf("GOLD").MinusCallback();
    // The plus button adds 500, and 300 less such a step would be negative; the amount stops at 0
    // instead.
    EXPECT_EQ(data->TotalMass(), 0);
    // The row shows the new amount straight away, without another Show.
    EXPECT_EQ(RowOf("GOLD").panelAmount, "0");
    RowOf("GOLD").AddCallBack();
    EXPECT_EQ(RowOf("GOLD").panelAmount, "500");
    // Rows without actions ignore their buttons; numbers are invariant and whole ones plain.
    CheatPanel bare;
    bare.MinusCallback();
    bare.AddCallBack();
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    bare.UpdateAmount(12.5);
    EXPECT_EQ(bare.panelAmount, "12.5");
    std::setlocale(LC_ALL, "C");
}

TEST_F(ABTestWindowTest, TheWindowRemovesItselfUnlessKept) {
    auto* plain = GameObject::Create("Plain")->AddComponent<ABTestSwitcherWindow>();
    // Refs again, because both windows are asked about after one of them has been destroyed.
    engine::Ref<ABTestSwitcherWindow> plainRef(plain);
    engine::Ref<ABTestSwitcherWindow> keptRef(window);
    Frames(2);
    EXPECT_FALSE(plainRef);
    EXPECT_TRUE(keptRef);
}

TEST(ABTestSettingsFile, TheShippedListsReadAndAMalformedDocumentIsRefused) {
    // Reads the list in the source tree that the build was made from, so a mistake in the real
    // file fails here.
    auto text = engine::Files::ReadText(std::string(VORL_SOURCE_DIR) + "/content/dev/ABTestSettings.json");
    ASSERT_TRUE(text);
    auto shipped = ABTestSettings::FromJson(*text);
    ASSERT_TRUE(shipped);
    EXPECT_GE(shipped->_tests.size(), 2u);
    for (const auto& t : shipped->_tests) {
        EXPECT_FALSE(t.Title.empty());
        for (const auto& g : t._tests) EXPECT_FALSE(g.UUID.empty());
    }
    // The refused documents log errors that are expected here, so the console is muted, and
    // switched on again afterwards because the setting is global.
    engine::Log::SetConsole(false);
    for (const char* bad : {"", "[]", "{\"_tests\": 3}", "{\"_tests\": [", "null"}) EXPECT_FALSE(ABTestSettings::FromJson(bad)) << bad;
    // A missing list counts as empty and is accepted, whereas one of the wrong type is refused
    // above.
    EXPECT_TRUE(ABTestSettings::FromJson("{}"));
    engine::Log::SetConsole(true);
}
