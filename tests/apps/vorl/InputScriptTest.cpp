/*
 * Feeds JSON event scripts to vorlapp::InputScript and checks what comes out in the engine: axis
 * values, held keys, clicks, drags, named developer actions and the request to quit. Parse takes a
 * script as a whole or refuses it, and a refused one leaves no events. After Parse, a test either
 * calls Install and steps the frame loop at 1/30 s, or calls Pump with a time of its own. The
 * frame loop, input, application state and log are shared by the process, so the fixture resets
 * them around the tests. Times are checked by counting frames, with a few frames of margin around
 * each limit.
 */
#include <gtest/gtest.h>

#include "apps/vorl/InputScript.h"
#include "game/tools/DevActions.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the errors that the tests provoke out of the test output. LogCapture still
        // receives them, so the log checks work with the console off.
        Log::SetConsole(false);
        FrameLoop::Reset();
        Input::Reset();
    }
    void TearDown() override {
        FrameLoop::Reset();
        Input::Reset();
        // The quit test leaves the request to quit set, and it would otherwise carry over into the
        // next test.
        Application::Reset();
        Log::SetConsole(true);
    }
};

TEST_F(InputScriptTest, AxesFollowTheScriptOverTime) {
    vorlapp::InputScript s;
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.5, "axis": "Horizontal", "value": 0.75},
                                       {"at": 1.0, "clear": "Horizontal"}]})"));
    s.Install();
    // Ten frames reach about 0.33 s, before the first event at 0.5 s. The next ten reach 0.67 s,
    // between the two events, and twenty more reach 1.33 s, past the clear at 1.0 s.
    for (int i = 0; i < 10; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    for (int i = 0; i < 10; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.75f);
    for (int i = 0; i < 20; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_EQ(s.remaining(), 0u);
}

TEST_F(InputScriptTest, TapClicksTheNamedButtonAndAMissingOneIsOnlyAWarning) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* b = GameObject::Create("PlayButton", canvasObject->transform());
    auto* rect = b->AddComponent<RectTransform>();
    rect->set_sizeDelta({200, 100});
    b->AddComponent<Image>();  // the raycast target the click lands on
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });

    vorlapp::InputScript s;
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.1, "tap": "PlayButton"}, {"at": 0.2, "tap": "NoSuchButton"}]})"));
    s.Install();
    LogCapture log;
    // Fifteen frames make 0.5 s, enough for both taps. The tap without a target comes second, so
    // the single click shows that it neither hit the existing button nor repeated the first tap.
    for (int i = 0; i < 15; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("NoSuchButton", LogLevel::Warning));
}

TEST_F(InputScriptTest, MalformedScriptsAreRejected) {
    vorlapp::InputScript s;
    // In order: no text, a list instead of an object, events that are no list, an event without
    // its time, and broken JSON.
    for (const char* bad : {"", "[]", "{\"events\": 3}", "{\"events\": [{\"axis\": \"Horizontal\"}]}", "{oops"}) {
        LogCapture log;
        EXPECT_FALSE(s.Parse(bad)) << bad;
        // The capture is new in each round, so this counts the errors of one script: exactly one,
        // not a trail of follow-up errors. The script object is reused, which shows that a refusal
        // does not upset the next Parse.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << bad;
    }
}

TEST_F(InputScriptTest, EveryFieldsTypeIsCheckedWhenTheScriptIsRead) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"{\"events\": [\n{\"at\": 1, \"tap\": \"A\"},\n{\"at\": \"2\", \"tap\": \"B\"}]}", "line 3, field \"at\""},
        {"{\"events\": [{\"at\": 1, \"axis\": 3}]}", "line 1, field \"axis\": expected a string"},
        {"{\"events\": [{\"at\": 1, \"axis\": \"H\", \"value\": \"x\"}]}", "field \"value\": expected a number"},
        {"{\"events\": [{\"at\": 1, \"pointer\": \"down\", \"y\": null}]}", "field \"y\""},
        {"{\"events\": [{\"at\": 1, \"pointer\": \"sideways\"}]}", "field \"pointer\""},
        {"{\"events\": [{\"at\": 1, \"key\": \"Space\", \"down\": 1}]}", "field \"down\": expected true or false"},
        {"{\"events\": [{\"at\": 1, \"key\": \"F13\"}]}", "unknown key"},
        {"{\"events\": [{\"at\": 1, \"key\": \"F0\"}]}", "unknown key"},
        {"{\"events\": [{\"at\": 1, \"key\": \"F1x\"}]}", "unknown key"},
        {"{\"events\": [{\"at\": -1, \"tap\": \"A\"}]}", "field \"at\""},
        {"{\"events\": [{\"at\": 1, \"jump\": true}]}", "no known kind"},
    };
    for (const Case& c : cases) {
        vorlapp::InputScript s;
        LogCapture log;
        EXPECT_FALSE(s.Parse(c.script)) << c.script;
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.script;
        // The first case has a valid event ahead of the bad one, and that event must be dropped
        // too. Otherwise half a script could be played.
        EXPECT_EQ(s.remaining(), 0u);
    }
}

TEST_F(InputScriptTest, DragsAreCheckedWhenRead) {
    // Each line breaks one rule: the target must be a string, the distances must be numbers and
    // both present, and the duration must be given and not negative.
    const char* bad[] = {
        R"({"events": [{"at": 1, "drag": 3, "dx": 1, "dy": 0, "seconds": 0.2}]})",
        R"({"events": [{"at": 1, "drag": "View", "dx": "far", "dy": 0, "seconds": 0.2}]})",
        R"({"events": [{"at": 1, "drag": "View", "dx": 10, "seconds": 0.2}]})",
        R"({"events": [{"at": 1, "drag": "View", "dx": 10, "dy": 0, "seconds": -1}]})",
        R"({"events": [{"at": 1, "drag": "View", "dx": 10, "dy": 0}]})",
    };
    for (const char* text : bad) {
        vorlapp::InputScript s;
        EXPECT_FALSE(s.Parse(text)) << text;
        EXPECT_EQ(s.remaining(), 0u);
    }
    vorlapp::InputScript ok;
    // Marks the other side of those rules: fractions and negative distances are fine, and so is a
    // duration of 0.
    EXPECT_TRUE(ok.Parse(R"({"events": [{"at": 1, "drag": "View", "dx": -10.5, "dy": 4, "seconds": 0}]})"));
}

TEST_F(InputScriptTest, ADragPressesMovesAndReleases) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* view = UI::CreateImage("View", canvas->transform(), nullptr, Color::white(), {300, 300});
    auto* content = UI::CreateRect("Content", view->transform(), {900, 300});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    // With inertia the content would coast on after the release, and a restricted movement could
    // pull it back. With both out of the way, its final position comes from the drag alone.
    scroll->inertia = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    vorlapp::InputScript s;
    // The second drag names a target that does not exist and falls at 0.3 s, while the first runs
    // from 0.2 to 0.5 s. It must not disturb or cut short the one under way.
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.2, "drag": "View", "dx": -120, "dy": 0, "seconds": 0.3},
                                       {"at": 0.3, "drag": "Nothing", "dx": 1, "dy": 0, "seconds": 0.1}]})"));
    s.Install();
    bool dragged = false;
    // Thirty frames make one second, well past the release. The dragging state is gone by then, so
    // it has to be collected during the loop.
    for (int i = 0; i < 30; ++i) {
        FrameLoop::RunFrame(1.0 / 30);
        dragged = dragged || scroll->isDragging();
    }
    EXPECT_TRUE(dragged);
    EXPECT_FALSE(scroll->isDragging());  // released
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The view follows from where the drag began (past the drag threshold, one step in).
    EXPECT_LT(content->anchoredPosition().x, -100);
    // The drag lasts nine frames of 1/30 s, about 13.3 units each. Content that starts to follow
    // one step in ends near -106.7, between the two bounds; going past -120 would mean it moved
    // farther than the pointer.
    EXPECT_GE(content->anchoredPosition().x, -120);
}

// The developer windows open on function keys.
TEST_F(InputScriptTest, FunctionKeysReachTheGame) {
    vorlapp::InputScript s;
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.1, "key": "F1"}, {"at": 0.1, "key": "F4"}, {"at": 0.1, "key": "F12"}]})"));
    // Pump plays the events due by 0.2 s without Install, and the frame after it lets the input
    // system take up the keys. An event without "down" presses its key and leaves it held, which
    // the checks below rely on.
    s.Pump(0.2);
    engine::FrameLoop::RunFrame(1.0 / 30);
    for (auto k : {engine::KeyCode::F1, engine::KeyCode::F4, engine::KeyCode::F12}) EXPECT_TRUE(engine::Input::GetKey(k));
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::F2));
}

// A developer action is named by a string, checked when the script is read, and run by name.
TEST_F(InputScriptTest, DevEventsRunNamedActions) {
    for (const char* text : {R"({"events": [{"at": 1, "dev": 3}]})", R"({"events": [{"at": 1, "dev": null}]})"}) {
        vorlapp::InputScript s;
        EXPECT_FALSE(s.Parse(text)) << text;
        EXPECT_EQ(s.remaining(), 0u);
    }
    int pressed = 0;
    // The registry outlives the test while the action refers to a local counter, so the action is
    // unregistered at the end.
    Quobix::Tools::DevActions::Register("Test.Press", [&] { ++pressed; });
    vorlapp::InputScript s;
    // Parse accepts Test.Unknown although nothing is registered under it: reading checks that the
    // name is a string, and the lookup happens when the event is played.
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.5, "dev": "Test.Press"}, {"at": 0.6, "dev": "Test.Unknown"}]})"));
    LogCapture log;
    s.Pump(0.4);
    EXPECT_EQ(pressed, 0);
    // The step from 0.4 to 0.7 s passes both events, at 0.5 and 0.6 s, and both are played. An
    // event need not match a pumped time exactly.
    s.Pump(0.7);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.Contains("no developer action Test.Unknown"));
    Quobix::Tools::DevActions::Unregister("Test.Press");
}

TEST_F(InputScriptTest, TypingNetworkAndWaitsAreCheckedWhenRead) {
    // Among the rules here: a wait must be a number that is not negative and is refused on an axis
    // event, typing needs a text, and a network state must be a known word, so "flaky" fails where
    // "auto" passes below.
    for (const char* text : {
             R"({"events": [{"at": 1, "tap": "Play", "wait": -1}]})",
             R"({"events": [{"at": 1, "tap": "Play", "wait": "soon"}]})",
             R"({"events": [{"at": 1, "axis": "Horizontal", "wait": 1}]})",
             R"({"events": [{"at": 1, "type": "PseudoField"}]})",
             R"({"events": [{"at": 1, "type": "PseudoField", "text": 5}]})",
             R"({"events": [{"at": 1, "network": "flaky"}]})",
             R"({"events": [{"at": 1, "network": true}]})",
             R"({"events": [{"at": 1, "quit": 3}]})",
             R"({"events": [{"at": 1, "quit": "GameOver", "wait": -2}]})"}) {
        vorlapp::InputScript s;
        EXPECT_FALSE(s.Parse(text)) << text;
        EXPECT_EQ(s.remaining(), 0u) << text;
    }
    vorlapp::InputScript ok;
    EXPECT_TRUE(ok.Parse(R"({"events": [{"at": 1, "tap": "Play", "wait": 0.5}, {"at": 2, "network": "auto"},
                                        {"at": 3, "type": "PseudoField", "text": "Zed"},
                                        {"at": 4, "quit": "GameOver"}, {"at": 5, "quit": "Loading", "wait": 1}]})"));
}

// A waiting tap goes once its button has taken taps for the time asked, however late it appears.
TEST_F(InputScriptTest, AWaitingTapWaitsForItsButtonToBeReady) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* b = GameObject::Create("ContinueButton", canvasObject->transform());
    b->AddComponent<RectTransform>()->set_sizeDelta({200, 100});
    b->AddComponent<Image>();
    auto* button = b->AddComponent<Button>();
    // The button exists from the start but cannot be clicked, which separates being there from
    // being ready.
    button->set_interactable(false);
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    vorlapp::InputScript s;
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0, "tap": "ContinueButton", "wait": 0.5}]})"));
    s.Install();
    // One second is twice the wait asked for. A wait counted from the event's own time would have
    // clicked by now, so this shows that it counts from when the button is ready.
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_EQ(clicks, 0) << "not interactable yet";
    button->set_interactable(true);
    // Twelve frames make 0.4 s of readiness, below the 0.5 s asked for, and six more bring it to
    // 0.6 s. The gap on both sides keeps rounding of the frame times from deciding the result.
    for (int i = 0; i < 12; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_EQ(clicks, 0) << "ready for less than 0.5 s";
    for (int i = 0; i < 6; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_EQ(clicks, 1);
    // Another second with the button still ready: the event is used up by its click and does not
    // fire again.
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_EQ(clicks, 1) << "once";
}

// A quit ends the run once its panel has been up, fully faded in, for the time asked: a
// picture of that state however slowly the machine gets there.
TEST_F(InputScriptTest, AQuitWaitsForItsPanelToBeShown) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* panel = GameObject::Create("GameOver", canvasObject->transform());
    panel->AddComponent<RectTransform>();
    auto* group = panel->AddComponent<CanvasGroup>();
    // The panel is held back in two ways, inactive and fully transparent. They are lifted one
    // after the other below, so each condition is tested by itself.
    group->alpha = 0.f;
    panel->SetActive(false);
    vorlapp::InputScript s;
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.5, "quit": "GameOver", "wait": 0.5}]})"));
    s.Install();
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_FALSE(Application::quitRequested()) << "not shown yet";
    panel->SetActive(true);
    // The panel is now active for a whole second, twice the wait, and still must not count,
    // because its group's alpha is 0.
    for (int i = 0; i < 30; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_FALSE(Application::quitRequested()) << "still faded out";
    group->alpha = 1.f;
    // The time starts when the panel becomes opaque: twelve frames give 0.4 s, too short, and the
    // next six give 0.6 s. The second it spent active but transparent adds nothing.
    for (int i = 0; i < 12; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_FALSE(Application::quitRequested()) << "shown for less than 0.5 s";
    for (int i = 0; i < 6; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_TRUE(Application::quitRequested());
}
