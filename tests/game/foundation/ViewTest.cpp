/*
 * Steps a view through its fades frame by frame and reads the result from its canvas group and
 * from event counters. Show and Hide raise their events at once, while the alpha moves over the
 * following frames and a separate event marks the end. Input is allowed only once a fade-in is
 * complete and is withdrawn as soon as Hide is called. Fades follow scaled game time, so a time
 * scale of 0 freezes them.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/foundation/View.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace {
class Panel : public QuobixPackages::Tech::View<Panel> {};
}  // namespace

class ViewFades : public FoundationTest {
protected:
    Panel* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    int shown = 0, hidden = 0, finished = 0;
    void SetUp() override {
        FoundationTest::SetUp();
        engine::World::Batch batch;  // fill the fields before Awake
        auto* go = engine::GameObject::Create("Panel");
        group = go->AddComponent<engine::CanvasGroup>();
        panel = go->AddComponent<Panel>();
        panel->m_Group = group;
    }
    // Called after the panel has woken, so anything raised during setup is not counted.
    void Listen() {
        panel->OnShow.Subscribe([this] { ++shown; });
        panel->OnHide.Subscribe([this] { ++hidden; });
        panel->OnTransitionFinished.Subscribe([this] { ++finished; });
    }
};

TEST_F(ViewFades, StartsHiddenAndFadesInLinearly) {
    Listen();
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(group->blocksRaycasts);
    Frames(3);
    panel->Show("");
    EXPECT_EQ(shown, 1);
    float start = engine::Time::time();
    Frames(4);
    // Alpha is the elapsed share of the 0.3 second fade; 0.15 seconds in, it would be 0.5.
    EXPECT_NEAR(group->alpha, (engine::Time::time() - start) / 0.3f, 1e-4);
    EXPECT_FALSE(group->interactable);
    Frames(6);
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(finished, 1);

    panel->Hide();
    EXPECT_FALSE(group->interactable);
    Frames(12);
    EXPECT_EQ(group->alpha, 0.f);
    // The counter covers both directions: one for the fade-in and one for the fade-out.
    EXPECT_EQ(finished, 2);
}

TEST_F(ViewFades, HideWhileHiddenOnlyRaisesTheEvent) {
    Listen();
    panel->Hide();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(panel->InTransition());
}

TEST_F(ViewFades, ZeroLengthFadeEndsNextFrameAndTimeScaleZeroHoldsIt) {
    Listen();
    panel->m_FadeInDuration = 0;
    panel->Show();
    Frames(1);
    // A zero duration must not be divided by; the fade still takes one frame and lands on exactly
    // 1.
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_EQ(finished, 1);

    panel->m_FadeOutDuration = 0.3f;
    panel->Hide();
    Frames(3);
    float held = group->alpha;
    engine::Time::set_timeScale(0);
    Frames(30);
    EXPECT_EQ(group->alpha, held);
    // Still 1 from the fade-in, because the frozen fade-out has not ended.
    EXPECT_EQ(finished, 1);
}
