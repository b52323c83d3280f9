// The event match's widgets: the chest counter and its celebration, the opt-out button.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/home/UIEventScore.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using vorl::battleroyalegame::UIEventScore;

namespace {
class EventWidgetsTest : public EngineTest {};
}  // namespace

TEST_F(EventWidgetsTest, CounterCountsEveryChestWithOrWithoutACelebrationOnScreen) {
    GameObject* timer = GameObject::Create("Timer");
    GameObject* go = GameObject::Create("EventScore");
    auto* score = go->AddComponent<UIEventScore>();
    score->txtChestCount = GameObject::Create("Count")->AddComponent<Text>();
    // The timer starts at y 0, so two Init calls take it to 0 - 40 - 40 = -80. Init is not
    // idempotent: every further call shifts the listed widgets again.
    score->onScreenMoveUI.emplace_back(timer);
    Frames(1);
    EXPECT_FALSE(go->activeSelf()) << "hidden until an event match shows it";
    score->Init();
    score->Init();
    EXPECT_FLOAT_EQ(timer->transform()->localPosition().y, -80.f) << "each Init moves the widgets 40 down";
    EXPECT_EQ(score->txtChestCount->text(), "X 0");

    score->IncrementScore();
    EXPECT_EQ(score->Points(), 1) << "no celebration on screen: the chest still counts";
    // Created only now, after the first chest, so that both situations are covered by one running
    // count.
    auto* eat = GameObject::Create("EatChest")->AddComponent<UIEventEatChest>();
    eat->RotatingImage = GameObject::Create("Glow");
    eat->Chest = GameObject::Create("Chest");
    Frames(1);
    // No frame passes between these two calls, so the second arrives while the first celebration
    // is still running. The count goes from 1 to 3 and the celebration is started anew rather than
    // skipped.
    score->IncrementScore();
    score->IncrementScore();
    EXPECT_EQ(score->Points(), 3);
    EXPECT_EQ(eat->Shown(), 2) << "two chests in a row start the celebration twice";
    EXPECT_EQ(score->txtChestCount->text(), "X 3");
    // 90 frames are enough for the restarted celebration to finish and hide its chest.
    Frames(30 * 3);
    EXPECT_FALSE(eat->Chest->activeSelf()) << "the celebration ends hidden";
}
