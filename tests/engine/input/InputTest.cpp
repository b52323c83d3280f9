/*
 * Tests input from injected events to what game code reads and what the UI does with it. Inject
 * calls put events in a queue, and running a frame turns them into button, touch, key, text and
 * axis state, so an injected event shows only after a frame has run. The joystick test goes one
 * layer further, through the event system and a canvas, and reads the stick through the same axes
 * as the keyboard.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIBuilder.h"

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Screen::Reset();
        Input::Reset();
        EventSystem::Reset();
        // Hooked after the resets, so that input is attached to the fresh frame loop and not wiped
        // again.
        Input::EnsureHooked();
    }
    void TearDown() override {
        // The state is static and would otherwise leak into the next test in the process.
        FrameLoop::Reset();
        Input::Reset();
        EventSystem::Reset();
        Log::SetConsole(true);
    }
    static void Frame() { FrameLoop::RunFrame(1.0 / 30); }
};

// A press and a release queued together still give one frame with the button down.
TEST_F(InputTest, EachButtonChangesOncePerFrame) {
    Input::InjectPointerDown({10, 20});
    Input::InjectPointerUp({10, 20});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    // The release was held back in the queue and takes effect in this second frame.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pendingEventCount(), 0);
}

TEST_F(InputTest, KeysAndAxes) {
    Input::InjectKey(KeyCode::D, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    float first = Input::GetAxis("Horizontal");
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 1.f);  // the keyboard axis eases in
    // Sixteen frames of 1/30 s, a little over half a second, are enough for the eased axis to
    // reach exactly 1.
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(Input::GetKey(KeyCode::D));

    // A script override wins over keys and stick, until cleared.
    Input::SetAxisOverride("Horizontal", -0.25f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -0.25f);
    Input::SetAxisOverride("Vertical", 7.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.f);  // clamped
    // D is still held, so the key's value shows through again; Vertical has no key down and
    // returns to 0.
    Input::ClearAxisOverrides();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    Input::InjectText("ab");
    // Text injected in several pieces before one frame is joined in order.
    Input::InjectText("ç");
    Frame();
    EXPECT_EQ(Input::inputString(), "abç");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, JoystickFollowsTheFingerAndGivesTheAxes) {
    Canvas* canvas = UI::CreateCanvas("Canvas", {540, 960}, 0.5f);
    Joystick* stick = Joystick::Create(canvas->transform(), 200);
    Button* button = UI::CreateButton("Pause", canvas->transform(), "II", {80, 80});
    button->rectTransform()->set_anchoredPosition({200, 400});
    int paused = 0;
    button->onClick += [&] { ++paused; };
    Frame();
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());

    // Down at (100, 200): the ring appears there.
    Input::InjectPointerDown({100, 200});
    Frame();
    EXPECT_TRUE(stick->background->gameObject()->activeSelf());
    Vector3 ringCentre = stick->background->transform()->position();
    EXPECT_NEAR(ringCentre.x, 100, 1e-3f);
    EXPECT_NEAR(ringCentre.y, 200, 1e-3f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);

    // Half a radius right, then far up: the axes follow, clamped to the ring.
    Input::InjectPointerMove({150, 200});
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.f, 1e-3f);
    // This is 700 above the centre; the handle stops 100 out, while the axis is held at 1.
    Input::InjectPointerMove({100, 900});
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-3f);
    EXPECT_NEAR(glm::length(stick->handle->anchoredPosition()), 100.f, 1e-2f);

    // Release: hidden, axes back to 0.
    Input::InjectPointerUp({100, 900});
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_FALSE(stick->background->gameObject()->activeSelf());

    // A tap on the button over the stick area goes to the button, not the stick.
    Vector2 at = RectTransformUtility::ScreenCenter(button->rectTransform());
    Input::InjectPointerDown(at);
    Input::InjectPointerUp(at);
    Frame();
    // The press and the release fall in separate frames, so the click needs two.
    Frame();
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(stick->pressed());
}
