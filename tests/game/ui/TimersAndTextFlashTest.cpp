// Timers and the text flash.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"
#include "game/ui/QixTextFlash.h"
#include "game/ui/QixTimer.h"
#include "tests/game/ui/WidgetTestSupport.h"

using namespace engine;
using namespace Quobix::UI;

class Timers : public WidgetTest {};

// A positive count gives that many timed calls, and the immediate call comes on top: 3 loops at
// once make 4 calls. Zero and -2 give no timed calls, while -1 repeats until stopped, here 7 times
// in 110 frames.
TEST_F(Timers, TimerTable) {
    struct Case {
        int loops;
        float interval;
        bool immediately;
        std::vector<int> frames;  // frames (at 30 per second) at which the action runs
    } cases[] = {{3, 1, true, {0, 30, 60, 90}},
                 {3, 1, false, {30, 60, 90}},
                 {0, 1, true, {0}},
                 {0, 1, false, {}},
                 {-2, 1, true, {0}},
                 {-1, 0.5f, false, {15, 30, 45, 60, 75, 90, 105}}};
    for (const Case& c : cases) {
        auto* timer = GameObject::Create("Timer")->AddComponent<QixTimer>();
        std::vector<int> calls;
        int frame = 0;
        // The action captures frame by reference, so it records the frame being run when it fires.
        // The timer must therefore be stopped before these locals go out of scope.
        timer->StartTimerTween(c.interval, c.loops, [&] { calls.push_back(frame); }, c.immediately);
        for (frame = 1; frame <= 110; ++frame) Frames(1);
        SCOPED_TRACE(testing::Message() << c.loops << " loops of " << c.interval << (c.immediately ? " at once" : ""));
        ASSERT_EQ(calls.size(), c.frames.size());
        for (size_t i = 0; i < calls.size(); ++i) EXPECT_NEAR(calls[i], c.frames[i], 1 + static_cast<int>(i));  // a wait resumes on a frame boundary
        timer->ClearTimerTweens();
        const size_t n = calls.size();
        // Forty frames span more than two of the 15-frame intervals, so an endless timer that had
        // survived the clearing would show up.
        for (int i = 0; i < 40; ++i) Frames(1);
        EXPECT_EQ(calls.size(), n);
        GameObject::Destroy(timer->gameObject());
        Frames(1);
    }
}

TEST_F(Timers, EndlessTimerStopsWithItsObject) {
    auto* timer = GameObject::Create("Timer")->AddComponent<QixTimer>();
    int calls = 0;
    timer->StartTimerTween(0.5f, -1, [&] { ++calls; }, false);
    // Half a second is 15 frames, so calls fall near frames 15 and 30, with one frame to spare.
    Frames(31);
    EXPECT_EQ(calls, 2);
    GameObject::Destroy(timer->gameObject());
    Frames(60);
    EXPECT_EQ(calls, 2);
    // The static form runs wherever its caller runs it.
    auto* owner = GameObject::Create("Owner")->AddComponent<QixTimer>();
    // StartTimer hands back a coroutine that the owner has to start. Two waits of 0.1 s take about
    // 6 of the 10 frames and raise the count from 2 to 4.
    owner->StartCoroutine(QixTimer::StartTimer(0.1f, 2, [&] { ++calls; }, false));
    Frames(10);
    EXPECT_EQ(calls, 4);
}

TEST_F(Timers, TextFlashReachesOneInAboutAHundredFrames) {
    Text* t = UI::CreateText("Label", canvas->transform(), "TAP");
    // Starting from red shows that the flash overwrites the colour with white and changes only the
    // alpha.
    t->set_color({1, 0, 0, 1});
    auto* f = t->gameObject()->AddComponent<QixTextFlash>();
    int frames = 0;
    // The limit of 200 ends the loop if the fade never completes. About 101 frames to reach one
    // means roughly 0.01 per frame, so 50 frames of fading out leave about 0.5.
    while (f->fadeIn && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 101, 2);
    EXPECT_FLOAT_EQ(f->textAlpha, 1.f);
    Frames(50);
    EXPECT_NEAR(f->textAlpha, 0.5f, 0.02f);
    EXPECT_EQ(t->color(), Color(1, 1, 1, f->textAlpha));
}
