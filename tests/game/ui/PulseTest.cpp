// The attention pulse: timings, exact rest state, bursts, and the chest indicator's pulse.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/match/ChestIndicator.h"
#include "game/ui/QixPulse.h"
#include "tests/game/ui/WidgetTestSupport.h"

using namespace engine;
using namespace Quobix::UI;

// The rest state is deliberately uneven, scale 0.8 and position (10, 20), so restoring to plain
// defaults would be noticed.
class Pulse : public WidgetTest {
protected:
    QixPulse* Make(bool enabled = true) {
        Image* i = MakeImage("Pulsing", {100, 100});
        i->transform()->set_localScale({0.8f, 0.8f, 1.f});
        i->transform()->set_localPosition({10, 20, 0});
        auto* p = i->gameObject()->AddComponent<QixPulse>();
        // Outside a batch the pulse is enabled as soon as it is added, so even here it has run
        // once before it is switched off.
        if (!enabled) p->set_enabled(false);
        return p;
    }
    // Compared exactly, without a tolerance, so that small errors cannot add up unseen. The
    // quaternion has w first and means no rotation.
    static void ExpectRest(Transform* t) {
        EXPECT_EQ(t->localScale(), Vector3(0.8f, 0.8f, 1.f));
        EXPECT_EQ(t->localPosition(), Vector3(10, 20, 0));
        EXPECT_EQ(t->localRotation(), Quaternion(1, 0, 0, 0));
    }
};

TEST_F(Pulse, DefaultTimings) {
    auto* p = Make();
    p->targetScaleX = 1.2f;
    p->targetScaleY = 1.2f;
    // Off and on again, so that the animation is built anew with the scales just set.
    p->set_enabled(false);
    p->set_enabled(true);
    // Samples of (time, x beating, y beating) in the 2 s cycle: x from 0.025 to 0.825 s, y from 0 to 1 s.
    struct Sample {
        float at;
        bool x, y;
    } samples[] = {{0.1f, true, true}, {0.7f, true, true}, {0.9f, false, true}, {1.5f, false, false},
                   {2.1f, true, true}, {2.9f, false, true}, {3.5f, false, false}};
    float t = 0;
    for (const Sample& s : samples) {
        // Runs just the frames since the last sample: from 0.1 to 0.7 s that is 18. The samples
        // from 2.1 s on repeat the first ones one cycle later.
        Frames(static_cast<int>((s.at - t) * 30 + 0.5f));
        t = s.at;
        SCOPED_TRACE(s.at);
        // The bound lies just above the rest scale of 0.8, so beating means visibly larger than at
        // rest.
        EXPECT_EQ(p->transform()->localScale().x > 0.8001f, s.x);
        EXPECT_EQ(p->transform()->localScale().y > 0.8001f, s.y);
    }
}

TEST_F(Pulse, DisablingAtAnyMomentRestoresTheRestStateExactly) {
    auto* p = Make(false);
    p->rotateEnabled = true;
    p->zRot = 15;
    // The counts reach just past one cycle of 60 frames and stop the pulse in many different
    // phases, with the rotation switched on as well.
    for (int frames : {1, 2, 5, 8, 13, 21, 29, 34, 47, 55, 61}) {
        p->set_enabled(true);
        Frames(frames);
        p->set_enabled(false);
        SCOPED_TRACE(frames);
        ExpectRest(p->transform());
    }
}

TEST_F(Pulse, RepeatedEnablingDoesNotDrift) {
    auto* p = Make(false);
    for (int i = 0; i < 25; ++i) {
        p->set_enabled(true);
        // Each round is cut off in mid-beat. A pulse that took the current scale as its rest state
        // on every enabling would grow a little each time.
        Frames(7);
        p->set_enabled(false);
    }
    ExpectRest(p->transform());
}

TEST_F(Pulse, ThreeScaleBurstsWhileTheBobbingGoesOn) {
    auto* p = Make(false);
    p->totalScales = 3;
    p->set_enabled(true);
    // Three beats of 2 s are 180 frames, and 3 more let the last one finish.
    Frames(30 * 6 + 3);
    EXPECT_FALSE(p->scaleChain);
    EXPECT_TRUE(p->moveChain);
    float maxX = 0, maxY = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        maxX = std::max(maxX, p->transform()->localScale().x);
        maxY = std::max(maxY, p->transform()->localPosition().y);
    }
    EXPECT_FLOAT_EQ(maxX, 0.8f);
    // The rest height is 20, so more than 24 shows the bobbing continues while the scale stays at
    // 0.8.
    EXPECT_GT(maxY, 24.f);
}

TEST_F(Pulse, RotationStaysUntouchedWhenOff) {
    auto* p = Make(false);
    // An angle alone must do nothing: rotateEnabled is left as it is by default.
    p->zRot = 30;
    p->set_enabled(true);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_EQ(p->transform()->localRotation(), Quaternion(1, 0, 0, 0));
    }
}

TEST_F(Pulse, APulseThatNeverRanLeavesTheObjectAlone) {
    auto* go = GameObject::Create("Sleeping", canvas->transform());
    go->AddComponent<RectTransform>();
    QixPulse* p = nullptr;
    {
        World::Batch batch;  // woken, but switched off before it was ever enabled
        p = go->AddComponent<QixPulse>();
        p->set_enabled(false);
    }
    ASSERT_TRUE(p->awoken());
    ASSERT_FALSE(p->initialised());
    // Changed after the pulse was switched off. With no rest state recorded, a restore on
    // destruction would overwrite these values.
    go->transform()->set_localScale(Vector3(2));
    go->transform()->set_localPosition({5, 6, 0});
    GameObject::Destroy(p);
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2));
    EXPECT_EQ(go->transform()->localPosition(), Vector3(5, 6, 0));
}

TEST_F(Pulse, ADestroyedPulsingObjectIsNotTouched) {
    auto* p = Make();
    Frames(5);
    // Makes sure animations were running, so the zero below means they were ended. The count is
    // global and covers every animation.
    EXPECT_GT(Tweens::activeCount(), 0);
    GameObject::Destroy(p->gameObject());
    Frames(2);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(Pulse, ChestIndicatorIconBeatsToOneAndAHalfItsScale) {
    auto* chest = GameObject::Create("Chest")->AddComponent<ChestIndicator>();
    chest->mainCanvas = canvas;
    // The icon's scale is set before Init creates the icon, and the pulse then beats from 0.8 to
    // 1.5 * 0.8 = 1.2.
    chest->m_targetIconScale = Vector3(0.8f);
    GameObject* icon = chest->Init();
    auto* pulse = icon->GetComponent<QixPulse>();
    ASSERT_TRUE(pulse);
    EXPECT_TRUE(pulse->enabled());
    float lo = 10, hi = 0;
    // 60 frames cover a full 2 s cycle, so both extremes are met. The peak may fall between two
    // frames, hence its wider tolerance.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lo = std::min(lo, icon->transform()->localScale().x);
        hi = std::max(hi, icon->transform()->localScale().x);
    }
    EXPECT_NEAR(lo, 0.8f, 1e-4);
    EXPECT_NEAR(hi, 1.2f, 0.01f);
}
