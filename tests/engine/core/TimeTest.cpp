/*
 * Tests how the frame loop turns frame time into fixed steps and scaled game time. A counting
 * component runs inside the loop and also checks the clock during each fixed step, so a wrong step
 * length fails even when the totals match.
 */
#include "Fixture.h"

using namespace engine;

namespace {
struct FixedCounter : MonoBehaviour {
    int fixed = 0, updates = 0;
    void FixedUpdate() override {
        ++fixed;
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        EXPECT_TRUE(Time::inFixedTimeStep());
    }
    void Update() override { ++updates; }
};
}  // namespace

class Timing : public EngineTest {};

TEST_F(Timing, FixedStepsPerFrameFollowTheFrameTime) {
    struct Case {
        double frameTime;
        int frames;
        int expectedFixed;
    };
    // In the last case two hitches give 2/3 s of game time, and 0.667 / 0.02 leaves 33 whole
    // steps.
    const Case cases[] = {
        {1.0 / 30, 30, 50},  // 1 s of frames: 50 steps of 0.02 s
        {0.01, 10, 5},       // short frames: a step every other frame
        {0.02, 7, 7},
        {1.0, 2, 33},        // a 1 s hitch is capped at 1/3 s of game time per frame
    };
    for (const Case& c : cases) {
        // Resetting drops the time left over from the previous case, which could otherwise add a
        // fixed step.
        FrameLoop::Reset();
        auto* f = GameObject::Create("f")->AddComponent<FixedCounter>();
        Frames(c.frames, c.frameTime);
        EXPECT_EQ(f->fixed, c.expectedFixed) << "frame time " << c.frameTime;
        EXPECT_EQ(f->updates, c.frames);
    }
}

TEST_F(Timing, TimeScaleScalesGameTimeAndZeroStopsFixedSteps) {
    auto* f = GameObject::Create("f")->AddComponent<FixedCounter>();
    Time::set_timeScale(0.5f);
    Frames(30);
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    int before = f->fixed;
    Time::set_timeScale(0.f);
    Frames(30);
    EXPECT_EQ(f->fixed, before);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    // Frames keep counting at scale 0: 30 + 30 = 60.
    EXPECT_EQ(Time::frameCount(), 60);
}
