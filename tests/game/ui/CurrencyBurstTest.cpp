// The currency burst: timings of the worked example, icon states, events, the mesh.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "tests/game/ui/WidgetTestSupport.h"

using namespace engine;
using namespace Quobix::UI;

// The fixture counts its own time in now, and both event handlers stamp that value, so arrivals
// and completes hold frame times measured from the start of the test.
class CurrencyBurst : public WidgetTest {
protected:
    // The base set-up comes first because the canvas used here belongs to it. The fixed random
    // seed makes any random part of a burst repeat from run to run.
    void BeforeEach() override {
        WidgetTest::BeforeEach();
        Random::InitState(7);
        from = MakeImage("From", {40, 40}, {100, 100})->rectTransform();
        to = MakeImage("To", {40, 40}, {400, 800})->rectTransform();
        auto* rect = UI::CreateRect("Burst", canvas->transform());
        rect->Stretch();
        burst = rect->gameObject()->AddComponent<QixCurrencyExplosion>();
        burst->ObjectComplete.Subscribe([this] { arrivals.push_back(now); });
        burst->ExplosionComplete.Subscribe([this](QixCurrencyExplosion* b) {
            EXPECT_EQ(b, burst);
            completes.push_back(now);
            // Copying the count here lets a test see how many icons had arrived when the burst
            // ended, even if both events fall in the same frame and have equal times.
            arrivedAtComplete = static_cast<int>(arrivals.size());
        });
    }
    // Turns seconds into whole frames, rounding to the nearest: 2.5 s gives 75 frames. The clock
    // moves before the frame runs, so an event raised inside the frame gets the time at that
    // frame's end.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5f); ++i) {
            now += 1.f / 30;
            Frames(1);
        }
    }
    RectTransform *from = nullptr, *to = nullptr;
    QixCurrencyExplosion* burst = nullptr;
    std::vector<float> arrivals, completes;
    int arrivedAtComplete = -1;
    float now = 0;
};

TEST_F(CurrencyBurst, WorkedExampleAtThirtyFramesPerSecond) {
    burst->Trigger(20, from, to);
    // Positions are measured from (270, 480): the start (100, 100) becomes (-170, -380) and the
    // target (400, 800) becomes (130, 320).
    EXPECT_EQ(burst->sourceLocalPosition(), Vector2(100 - 270, 100 - 480));
    EXPECT_EQ(burst->targetLocalPosition(), Vector2(400 - 270, 800 - 480));
    Run(2.5f);
    ASSERT_EQ(arrivals.size(), 20u);
    // Events fall on whole frames of 0.033 s, so a tolerance of 0.04 s allows an arrival to be one
    // frame early or late.
    EXPECT_NEAR(arrivals.front(), 1.13f, 0.04f);
    EXPECT_NEAR(arrivals.back(), 1.77f, 0.04f);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_NEAR(completes[0] - arrivals.back(), 0.1f, 0.04f);
    EXPECT_EQ(to->transform()->localScale(), Vector3(1));
}

TEST_F(CurrencyBurst, ReleaseAndWaitingTimes) {
    burst->explodeInterval = 0;
    burst->collectInterval = 0.1f;
    burst->Trigger(8, from, to);
    Run(1.f / 30);
    EXPECT_EQ(burst->activeCount(), 8);  // all leave in the first frame
    // Icon 5 waits 0.5 s at its outward point.
    float waitStart = -1, collectStart = -1;
    // At most 90 frames, 3 s, so an icon that gets stuck ends the loop. Its missing start time
    // then stays at -1 and the check below fails.
    for (int i = 0; i < 90 && collectStart < 0; ++i) {
        Run(1.f / 30);
        const auto& p = burst->particles()[5];
        if (p.State == QixCurrencyExplosion::ParticleState::Waiting && waitStart < 0) waitStart = now;
        if (p.State == QixCurrencyExplosion::ParticleState::Collecting) collectStart = now;
    }
    // Icons wait for their index times collectInterval: 5 * 0.1 = 0.5 s.
    EXPECT_NEAR(collectStart - waitStart, 0.5f, 0.05f);
}

TEST_F(CurrencyBurst, CompletesOnceAfterEveryIconEvenWhenIconsLeaveSlowly) {
    burst->explodeInterval = 0.5f;  // an icon leaves only after the one before has arrived
    burst->explodeDuration = 0.1f;
    burst->collectDuration = 0.1f;
    burst->Trigger(4, from, to);
    Run(3.f);
    ASSERT_EQ(arrivals.size(), 4u);
    ASSERT_EQ(completes.size(), 1u);
    // A moment with no icon in the air must not be taken for the end of the burst, so all four
    // have to be in when the completion is raised.
    EXPECT_EQ(arrivedAtComplete, 4);
    EXPECT_GT(completes[0], arrivals.back());
}

TEST_F(CurrencyBurst, ARetriggerCompletesOnlyTheSecondBurst) {
    burst->Trigger(10, from, to);
    Run(1.2f);
    const size_t early = arrivals.size();
    EXPECT_GT(early, 0u);
    burst->Trigger(10, from, to);
    Run(2.5f);
    // Icons of the first burst that were still under way are dropped without an event. If 3 had
    // arrived by 1.2 s, the total is 13, not 20, and the first burst never completes.
    EXPECT_EQ(arrivals.size(), early + 10);
    EXPECT_EQ(completes.size(), 1u);
}

TEST_F(CurrencyBurst, ParticleArrayOnlyGrowsAndZeroIconsDoNothing) {
    struct Case {
        int count;
        size_t capacity;
    } cases[] = {{5, 5}, {12, 12}, {3, 12}, {0, 12}};
    for (const Case& c : cases) {
        burst->Trigger(c.count, from, to);
        EXPECT_EQ(burst->particles().size(), c.capacity) << c.count;
    }
    // No frame has run since the first Trigger, so the last one, with no icons, also cancels the
    // three before it: 3 s later there is still no event and no mesh.
    Run(3.f);
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(completes.empty());
    EXPECT_TRUE(burst->GetMesh().vertices().empty());
}

TEST_F(CurrencyBurst, WaitingIconsKeepTheirOpacityAndTheMeshHasOneQuadEach) {
    auto sprite = Sprite::Circle();
    burst->set_sprite(sprite);
    burst->set_color({1, 0.5f, 0.25f, 1});
    burst->explodeInterval = 0;
    burst->collectInterval = 1;
    burst->Trigger(3, from, to);
    Run(0.3f);
    const VertexHelper& mesh = burst->GetMesh();
    ASSERT_EQ(mesh.vertices().size(), 12u);
    ASSERT_EQ(mesh.indices().size(), 18u);
    const Vector4 uv = sprite->outerUV();
    const float s = burst->size;
    for (int i = 0; i < 3; ++i) {
        const auto& p = burst->particles()[static_cast<size_t>(i)];
        // size is half the edge of a quad. The corners start at the lower left and go by way of
        // the upper left, and the texture corners below must keep the same order.
        const Vector2 corners[4] = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
        const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
        for (int k = 0; k < 4; ++k) {
            const UIVertex& v = mesh.vertices()[static_cast<size_t>(i * 4 + k)];
            EXPECT_EQ(Vector2(v.position), p.Point + corners[k]);
            EXPECT_EQ(v.uv0, uvs[k]);
            // 0.5 * 255 = 127.5 rounds to 128 and 0.25 * 255 = 63.75 to 64. The opacity comes from
            // the icon, not from the colour that was set.
            EXPECT_EQ(v.color, Color32(255, 128, 64, p.Alpha));
        }
    }
    // After the outward flight the icons keep the last opacity they had.
    Run(0.3f);
    // Icon 2 waits longest, 2 * 1 s, so it is still waiting at the second look, 1.1 s after the
    // trigger.
    const auto& p = burst->particles()[2];
    ASSERT_EQ(p.State, QixCurrencyExplosion::ParticleState::Waiting);
    const uint8_t kept = p.Alpha;
    EXPECT_GT(kept, 0);
    Run(0.5f);
    EXPECT_EQ(burst->particles()[2].Alpha, kept);
}

TEST_F(CurrencyBurst, ADestroyedTargetIsLeftAlone) {
    burst->Trigger(5, from, to);
    Run(1.f);
    GameObject::Destroy(to->gameObject());
    Run(1.5f);
    // The burst still runs to its end without a target: each icon arrives and the completion comes
    // once.
    EXPECT_EQ(arrivals.size(), 5u);
    EXPECT_EQ(completes.size(), 1u);
}
