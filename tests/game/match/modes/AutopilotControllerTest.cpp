// The autopilot's choices: what a player would go for in each situation.
#include <gtest/gtest.h>

#include "game/match/GameModeManager.h"
#include "game/match/modes/AutopilotController.h"
#include "tests/game/match/bots/BotFixture.h"

namespace {

class AutopilotTest : public BotTest {
protected:
    AutopilotController* Pilot(Vorl* user) { return user->GetComponent<AutopilotController>(); }
    // The current mode: the event match or the plain timed match.
    void PlayMode(const std::string& id) {
        auto mode = std::make_shared<GameModeParameters>();
        mode->id = id;
        GameModeManager* modes = GameModeManager::Instance();
        if (!modes) modes = engine::GameObject::Create("Modes")->AddComponent<GameModeManager>();
        modes->SetCurrentMode(mode);
    }
};

}  // namespace

TEST_F(AutopilotTest, GoesForPreyPrizesAndAwayFromDangerAsAPlayerWould) {
    struct Case {
        const char* name;
        int userLevel, botLevel;
        engine::Vector3 bot;
        bool prey, danger;
    };
    const Case cases[] = {
        {"much smaller vorl within reach", 8, 2, {12, 0, 0}, true, false},
        {"smaller vorl out of reach", 8, 2, {80, 0, 0}, false, false},
        {"vorl of the same size", 5, 5, {8, 0, 0}, false, false},
        {"bigger vorl close by", 3, 9, {10, 0, 0}, false, true},
        {"bigger vorl far away", 3, 9, {60, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
        Vorl* user = AddVorl<AutopilotController>({0, 0, 0}, c.userLevel, true);
        Vorl* bot = AddVorl({c.bot}, c.botLevel);
        Frames(1);
        AutopilotController* pilot = Pilot(user);
        EXPECT_EQ(pilot->PreyInReach(), c.prey ? bot : nullptr) << c.name;
        EXPECT_EQ(pilot->DangerClose(), c.danger ? bot : nullptr) << c.name;
    }
}

TEST_F(AutopilotTest, HuntsThePreyAndFleesTheBiggerVorl) {
    Vorl* user = AddVorl<AutopilotController>({0, 0, 0}, 8, true);
    Vorl* prey = AddVorl({14, 0, 0}, 2);
    AddObject({-5, 0, 0});  // nearer than the prey, but a kill is worth more
    Frames(10);
    EXPECT_GT(user->transform()->position().x, 0.5f) << "towards the prey";
    prey->transform()->set_position({200, 0, 0});
    Vorl* big = AddVorl({-14, 0, 0}, 14);
    const float before = user->transform()->position().x;
    Frames(10);
    EXPECT_GT(user->transform()->position().x, before) << "away from the bigger vorl";
    (void)big;
}

TEST_F(AutopilotTest, TakesTheChestItReachesFirstAndANearPowerUpOnly) {
    PlayMode("Event");
    Vorl* user = AddVorl<AutopilotController>({0, 0, 0}, 1, true);
    // A chest next to an opponent is lost; the one further away but clear of them is taken.
    FallingObjectBehaviour* raced = AddObject({20, 0, 0}, 1, "event_item");
    FallingObjectBehaviour* clear = AddObject({-30, 0, 0}, 1, "event_item");
    AddVorl({21, 0, 0}, 1);
    Frames(1);
    AutopilotController* pilot = Pilot(user);
    EXPECT_EQ(pilot->PrizeToTake(), clear);
    (void)raced;
    // Outside the event match a chest left on the map is nothing to go for.
    PlayMode("Timer");
    EXPECT_EQ(pilot->PrizeToTake(), nullptr);

    engine::FrameLoop::Reset();
    BaseGameManager::Instance.Reset();
    manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
    manager->SetStarted(true);
    user = AddVorl<AutopilotController>({0, 0, 0}, 3, true);
    FallingObjectBehaviour* far = AddObject({200, 0, 0}, 1, AutopilotController::POWER_UP_TAG);
    Frames(1);
    EXPECT_EQ(Pilot(user)->PrizeToTake(), nullptr) << "a power-up across the city is no detour";
    FallingObjectBehaviour* near = AddObject({10, 0, 0}, 1, AutopilotController::POWER_UP_TAG);
    Frames(40);  // the next look-up of the city's prizes
    EXPECT_EQ(Pilot(user)->PrizeToTake(), near);
    (void)far;
}
