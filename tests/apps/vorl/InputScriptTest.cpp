#include <gtest/gtest.h>

#include "apps/vorl/InputScript.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace engine;

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Input::Reset();
    }
    void TearDown() override {
        FrameLoop::Reset();
        Input::Reset();
        Log::SetConsole(true);
    }
};

TEST_F(InputScriptTest, AxesFollowTheScriptOverTime) {
    vorlapp::InputScript s;
    ASSERT_TRUE(s.Parse(R"({"events": [{"at": 0.5, "axis": "Horizontal", "value": 0.75},
                                       {"at": 1.0, "clear": "Horizontal"}]})"));
    s.Install();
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
    for (int i = 0; i < 15; ++i) FrameLoop::RunFrame(1.0 / 30);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains("NoSuchButton", LogLevel::Warning));
}

TEST_F(InputScriptTest, MalformedScriptsAreRejected) {
    vorlapp::InputScript s;
    for (const char* bad : {"", "[]", "{\"events\": 3}", "{\"events\": [{\"axis\": \"Horizontal\"}]}", "{oops"}) {
        LogCapture log;
        EXPECT_FALSE(s.Parse(bad)) << bad;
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
        {"{\"events\": [{\"at\": -1, \"tap\": \"A\"}]}", "field \"at\""},
        {"{\"events\": [{\"at\": 1, \"jump\": true}]}", "no known kind"},
    };
    for (const Case& c : cases) {
        vorlapp::InputScript s;
        LogCapture log;
        EXPECT_FALSE(s.Parse(c.script)) << c.script;
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.script;
        EXPECT_EQ(s.remaining(), 0u);
    }
}
