/*
 * Runs small visual components through frames of a thirtieth of a second and checks what they
 * leave on their objects: camera size, root scale, active flags, graphic position and sprite
 * colour. The base fixture puts the screen back after a test, and the push button and colour
 * fixtures derive from it and build their own scene in SetUp. Injected pointer input is followed
 * by a frame before its effect is read. The colour tests instead advance the engine clock to a
 * given absolute time. Screen, input and event system are shared static state, so their resets
 * keep one test from reaching into the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/ui/IPhoneXScript.h"
#include "game/ui/LoadingRotation.h"
#include "game/ui/PlatformObjectEnabler.h"
#include "game/ui/PushButton.h"
#include "game/ui/SpriteColorCycler.h"
#include "tests/support/EngineTest.h"

class SmallVisuals : public EngineTest {
protected:
    // Run changes the global resolution, and a tall screen left behind would alter the layout in
    // later tests.
    void AfterEach() override { engine::Screen::Reset(); }
    // Builds the script with one orthographic camera and one interface root, then runs a frame.
    std::pair<engine::Camera*, engine::RectTransform*> Run(int w, int h) {
        engine::Screen::SetResolution(w, h);
        auto* camGo = engine::GameObject::Create("Camera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        auto* root = engine::GameObject::Create("Root")->AddComponent<engine::RectTransform>();
        auto* script = engine::GameObject::Create("Script")->AddComponent<IPhoneXScript>();
        // The lists are filled after AddComponent without a batch, so the script can do its
        // resizing no earlier than the frame below.
        script->camerasToResize.push_back(cam);
        script->contentToResize.push_back(root);
        engine::FrameLoop::RunFrame(1.0 / 30);
        return {cam, root};
    }
};

TEST_F(SmallVisuals, TallScreensResizeCamerasAndInterfaceRoots) {
    auto [cam, root] = Run(900, 1950);
    // 1950 / 900 is about 2.17, which counts as tall. The larger orthographic size shows more of
    // the world while the interface root shrinks.
    EXPECT_NEAR(cam->orthographicSize, 12.14f, 1e-4);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 0.9f);
}

TEST_F(SmallVisuals, OrdinaryScreensAreLeftAlone) {
    // 1600 / 900 is about 1.78, below the ratio at which the script steps in, so both values keep
    // what Run gave them.
    auto [cam, root] = Run(900, 1600);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1.f);
}

TEST_F(SmallVisuals, PlatformObjectsAndRotation) {
    auto* ios = engine::GameObject::Create("iOS");
    auto* android = engine::GameObject::Create("Android");
    // Android starts inactive and iOS active, so both flags have to change for the checks to pass.
    android->SetActive(false);
    {
        // The enabler's lists are filled inside the batch, and the flags are checked as soon as it
        // closes, with no frame in between.
        engine::World::Batch batch;
        auto* e = engine::GameObject::Create("Enabler")->AddComponent<PlatformObjectEnabler>();
        e->iOSObjects.push_back(ios);
        e->androidObjects.push_back(android);
    }
    EXPECT_FALSE(ios->activeSelf());
    EXPECT_TRUE(android->activeSelf());

    auto* spin = engine::GameObject::Create("Spinner")->AddComponent<LoadingRotation>();
    // The rotation is in degrees per second: 30 frames of 1/30 s make one second and so 90
    // degrees. The test compares orientations by the angle between them, which avoids trouble with
    // wrapped Euler angles.
    spin->m_Rotation = {0, 0, 90};
    for (int i = 0; i < 30; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    EXPECT_NEAR(engine::Quat::Angle(spin->transform()->rotation(), engine::Quat::Euler(0, 0, 90)), 0.f, 0.5f);
}

// ---- PushButton and SpriteColorCycler

class PushButtonTest : public SmallVisuals {
protected:
    engine::Button* button = nullptr;
    engine::RectTransform* graphic = nullptr;
    PushButton* push = nullptr;
    // Input and event system are reset before and after a test, so a pointer left pressed, as one
    // test below does, cannot carry over.
    void SetUp() override {
        SmallVisuals::SetUp();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        auto* canvasGo = engine::GameObject::Create("Canvas");
        canvasGo->AddComponent<engine::RectTransform>();
        auto* canvas = canvasGo->AddComponent<engine::Canvas>();
        button = engine::UI::CreateButton("Play", canvas->transform(), "Play", {200, 100});
        graphic = engine::UI::CreateImage("Graphic", button->transform(), nullptr, engine::Color::white(), {200, 100})
                      ->rectTransform();
        // Starts at zero, so the height of 16 seen later can only have been set by the push
        // button.
        graphic->set_anchoredPosition({0, 0});
        // The graphic must be assigned before the component starts, because enabling it is what
        // raises the graphic. The batch keeps the two together.
        engine::World::Batch batch;
        push = button->gameObject()->AddComponent<PushButton>();
        push->references.buttonTransform = graphic;
    }
    void TearDown() override {
        SmallVisuals::TearDown();
        engine::Input::Reset();
        engine::EventSystem::Reset();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
};

TEST_F(PushButtonTest, TheGraphicGoesDownOnlyWhileAnInteractableButtonIsHeld) {
    EXPECT_EQ(graphic->anchoredPosition(), engine::Vector2(0, 16));  // up once enabled
    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        engine::Vector2 whileHeld;
    } cases[] = {
        {"interactable", true, true, {0, 9}},
        {"not interactable", false, true, {0, 16}},
        {"in a group that is not interactable", true, false, {0, 16}},
    };
    // The group joins the button after the push button is already running, so a press has to go by
    // the group's state at that moment.
    auto* group = button->gameObject()->AddComponent<engine::CanvasGroup>();
    // Raised is 16 and pressed is 9. Switching off either the button or its group is enough to
    // keep the graphic up, and releasing must leave it at 16 in the refused cases too.
    for (const Case& c : cases) {
        button->set_interactable(c.interactable);
        group->interactable = c.groupInteractable;
        engine::Input::InjectPointerDown({270, 480});
        Frames(1);
        EXPECT_EQ(graphic->anchoredPosition(), c.whileHeld) << c.name;
        engine::Input::InjectPointerUp({270, 480});
        Frames(1);
        EXPECT_EQ(graphic->anchoredPosition(), engine::Vector2(0, 16)) << c.name;
    }
}

TEST_F(PushButtonTest, ComesBackUpWhenEnabledAgainWhileHeld) {
    engine::Input::InjectPointerDown({270, 480});
    Frames(1);
    ASSERT_EQ(graphic->anchoredPosition(), engine::Vector2(0, 9));
    // No pointer release and no frame come between these calls and the check, so switching the
    // object off and on must itself raise the graphic.
    button->gameObject()->SetActive(false);
    button->gameObject()->SetActive(true);
    EXPECT_EQ(graphic->anchoredPosition(), engine::Vector2(0, 16));
}

TEST_F(SmallVisuals, APushButtonWithoutAButtonOrGraphicStaysUpAndSaysSo) {
    // Capturing begins before the component exists, so warnings from its start-up count as well as
    // those from the two handlers.
    engine::LogCapture log;
    auto* go = engine::GameObject::Create("Bare");
    go->AddComponent<engine::RectTransform>();
    auto* push = go->AddComponent<PushButton>();
    engine::PointerEventData e;
    // The handlers are called directly because a bare object without a canvas or image gives the
    // event system nothing to hit. They must return without a button or graphic to work on.
    push->OnPointerDown(e);
    push->OnPointerUp(e);
    EXPECT_TRUE(log.Contains("has no button", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("has no button graphic", engine::LogLevel::Warning));
}

class ColorCycler : public SmallVisuals {
protected:
    engine::SpriteRenderer* sprite = nullptr;
    SpriteColorCycler* cycler = nullptr;
    void SetUp() override {
        SmallVisuals::SetUp();
        auto* go = engine::GameObject::Create("Sprite");
        sprite = go->AddComponent<engine::SpriteRenderer>();
        cycler = go->AddComponent<SpriteColorCycler>();
        // The gradient runs from black to white with constant alpha, so the red channel equals the
        // progress and can be checked as a number.
        cycler->colorsCycleGradient.SetKeys({{engine::Color(0, 0, 0, 1), 0.f}, {engine::Color(1, 1, 1, 1), 1.f}},
                                            {{1.f, 0.f}, {1.f, 1.f}});
    }
    // The argument is an absolute time, not a duration, and a time already passed runs no frame.
    // The small slack keeps rounding in the summed frame times from adding one frame too many.
    static void RunUntil(float seconds) {
        while (engine::Time::time() < seconds - 1e-4f) engine::FrameLoop::RunFrame(1.0 / 30);
    }
};

TEST_F(ColorCycler, TheColourRunsThroughTheGradientOncePerCycle) {
    RunUntil(12.5f);  // two and a half cycles of 5 s
    EXPECT_NEAR(cycler->Progress(), 0.5f, 1e-3);
    EXPECT_NEAR(sprite->color().r, 0.5f, 1e-3);
    // This is 4.9 s into the third cycle, and 4.9 / 5 = 0.98, just before the wrap.
    RunUntil(14.9f);
    EXPECT_NEAR(cycler->Progress(), 0.98f, 1e-3);
    // Half a second into the fourth cycle, 0.5 / 5 = 0.1.
    RunUntil(15.5f);  // wrapped to the start of the gradient
    EXPECT_NEAR(cycler->Progress(), 0.1f, 1e-3);
    EXPECT_NEAR(sprite->color().r, 0.1f, 1e-3);
}

TEST_F(ColorCycler, EditedCycleTimesAreKeptInRangeAndRestartTheCycle) {
    // One second brings the progress to 1 / 5 = 0.2, so the zero after the first edit is a real
    // restart.
    RunUntil(1.f);
    struct Case {
        float edited, kept;
    } cases[] = {{0.f, 0.1f}, {-3.f, 0.1f}, {35.f, 20.f}, {7.f, 7.f}};
    for (const Case& c : cases) {
        cycler->cycleTime = c.edited;
        // Limits the time to between 0.1 and 20 and starts the cycle again, even when the value,
        // such as 7, was already in range.
        cycler->OnValidate();
        EXPECT_FLOAT_EQ(cycler->cycleTime, c.kept) << c.edited;
        EXPECT_EQ(cycler->Progress(), 0.f);
    }
}

TEST_F(ColorCycler, ACycleOfNoLengthSetInCodeStillGivesAColour) {
    engine::LogCapture log;
    // Setting the field directly bypasses OnValidate, so the zero reaches the frame update, where
    // dividing by it would give an infinite or NaN progress.
    cycler->cycleTime = 0.f;
    RunUntil(0.5f);
    EXPECT_TRUE(log.Contains("too short", engine::LogLevel::Warning));
    EXPECT_GE(cycler->Progress(), 0.f);
    EXPECT_LT(cycler->Progress(), 1.f);
    EXPECT_FALSE(std::isnan(sprite->color().r));
}
