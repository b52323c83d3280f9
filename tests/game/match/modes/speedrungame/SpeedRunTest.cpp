// The speed run: its rules (progress, tiers, best percent), the manager in a small scene
// (progress, the end, the total when objects go, half time and extra time) and the
// result screen's tiers.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/PlayerData.h"
#include "game/match/BaseUIManager.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"
#include "game/match/modes/extratime/TriggerManager.h"
#include "game/match/modes/halftime/HalfTimeUI.h"
#include "game/match/modes/speedrungame/GameManager.h"
#include "game/match/modes/speedrungame/SpeedRunRules.h"
#include "game/match/modes/speedrungame/UIGameOverSpeedRun.h"
#include "game/match/modes/speedrungame/UIManager.h"
#include "game/match/modes/speedrungame/UIProgressionSpeedRun.h"
#include "tests/game/match/modes/ModeMatchTest.h"

using namespace engine;
using namespace vorl::speedrungame;

TEST(SpeedRunRules, ProgressTiersAndBestInSinglePrecision) {
    struct Case {
        int points, total;
        float progress;
        int stars;
        float best;
    };
    const Case cases[] = {
        {99, 100, 0.99f, 100, 99.f},  // 0.99 in single precision reaches the top threshold
        {100, 100, 1.f, 100, 100.f},
        {85, 100, 0.85f, 20, 85.f},
        {1, 5, 0.2f, 1, 20.f},
        {0, 100, 0.f, 0, 0.f},
        {5, 0, 0.f, 0, 0.f},  // an empty city: nothing to share, nothing complete
        {150, 100, 1.f, 100, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + "/" + std::to_string(c.total));
        const float p = SpeedRunRules::Progress(c.points, c.total);
        EXPECT_EQ(p, c.progress);
        EXPECT_EQ(SpeedRunRules::Stars(p), c.stars);
        EXPECT_FLOAT_EQ(SpeedRunRules::BestPercent(p), c.best);
    }
    // 98.765 is cut to 98.76, where rounding would give 98.77. The same run earns 50 stars, as it
    // stays below the top tier that 0.99 reaches.
    EXPECT_FLOAT_EQ(SpeedRunRules::BestPercent(0.98765f), 98.76f);
    EXPECT_EQ(SpeedRunRules::Stars(0.98765f), 50);
    // Nothing swallowed out of nothing does not count as complete, although the two numbers are
    // equal. Without this rule an empty city would end the run at once.
    EXPECT_FALSE(SpeedRunRules::Complete(0, 0));
    EXPECT_TRUE(SpeedRunRules::Complete(10, 10));
    EXPECT_FLOAT_EQ(SpeedRunRules::SharePercent(3, 0), 0.f);
}

TEST(SpeedRunScreens, TiersPassedFromTheLowestUpAndTheirPulses) {
    EXPECT_EQ(UIGameOverSpeedRun::TiersPassed(0.f, 0.85f), (std::vector<int>{7, 6, 5, 4, 3}));
    EXPECT_TRUE(UIGameOverSpeedRun::TiersPassed(0.f, 0.f).empty());
    EXPECT_EQ(UIGameOverSpeedRun::TiersPassed(0.f, 1.f).back(), 0);
    EXPECT_FLOAT_EQ(UIGameOverSpeedRun::PulseScale(0), 1.1f);
    EXPECT_FLOAT_EQ(UIGameOverSpeedRun::PulseScale(7), 1.8f);
}

namespace {

// Boots a small speed run whose city is only what a test puts in it. Objects are made after Start
// and before WaitForStart, so that they are part of the total when play begins. From there a test
// feeds captures straight to the manager or lets the clock run.
class SpeedRunMatchTest : public ModeMatchTest {
protected:
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    Ref<ExtraTimeUI> offer;
    Ref<HalfTimeUI> half;
    Ref<GameObject> joystick;

    // Tests that run the clock down to 0 pass false, since the half-time pause at 60 would
    // otherwise hold the clock until someone closed the panel.
    void Start(bool halfTime = true) {
        modeScene = [](Scene&) {
            auto* m = GameObject::Create("GameManager")->AddComponent<GameManager>();
            m->references.vorlTemplate = TestVorl();
            GameObject* canvas = GameObject::Create("Canvas");
            auto* u = canvas->AddComponent<UIManager>();
            GameObject* root = GameObject::Create("GameRoot", canvas->transform());
            u->gameRoot = root;
            u->Joystick = GameObject::Create("Joystick", root->transform());
            GameObject* bar = GameObject::Create("Progression", root->transform());
            auto* progression = bar->AddComponent<UIProgressionSpeedRun>();
            progression->currentScoreText = bar->AddComponent<Text>();
            u->references.progression = progression;
            GameObject* over = GameObject::Create("GameOver", canvas->transform());
            u->references.gameOverObject = over;
            u->references.gameOver = over->AddComponent<UIGameOverSpeedRun>();
            GameObject* ht = GameObject::Create("HalfTime", canvas->transform());
            auto* panel = ht->AddComponent<HalfTimeUI>();
            panel->Background = GameObject::Create("Background", ht->transform());
            panel->HalfTimeGetBigger = GameObject::Create("Grow", ht->transform());
            panel->ClickToContinueText = GameObject::Create("Continue", ht->transform());
            ht->SetActive(false);
            u->references.HalfTime = ht;
            // The panel is registered twice because two paths use it: the mode's screen raises it
            // through references.HalfTime, and closing it goes through the base manager's
            // HalfTime.
            u->HalfTime = ht;
            GameObject::Create("TriggerManager")->AddComponent<TriggerManager>();
            GameObject* et = GameObject::Create("ExtraTime", canvas->transform());
            auto* extra = et->AddComponent<ExtraTimeUI>();
            extra->buttonGroup = GameObject::Create("Buttons", et->transform());
            Ref<ExtraTimeUI> e(extra);
            // The manager asks for an offer only through this function, which passes its callback
            // on to the panel. The Ref is captured by value, so the function does not depend on
            // the local variables of this scene code.
            u->extraTimeUI = [e](std::function<void(int)> done) { e->Show(std::move(done)); };
            u->extraTimePanel = extra;
        };
        Boot();
        gm = GameManager::InstanceMode.get();
        ui = UIManager::Instance.get();
        ASSERT_NE(gm, nullptr);
        // Set after Boot and before the match starts, so the choice is in place long before the
        // clock gets to 60.
        Tuning::Current().halfTimeConfig.UseHalfTime = halfTime;
        offer = ui->extraTimePanel;
        half = ui->references.HalfTime->GetComponent<HalfTimeUI>();
        joystick = ui->Joystick;
    }
    // Runs until the clock shows `seconds` left (or the run ends).
    void RunTo(int seconds) {
        // At most 6000 steps of 1/30 second, or 200 seconds of play. A clock that is paused and
        // does not move therefore ends in a failed check and not in an endless loop.
        for (int i = 0; i < 30 * 200 && gm->gameDuration() > seconds && !gm->HasGameEnded(); ++i) Seconds(1.0 / 30);
    }
    // Hands a capture to the manager without any physics. Id 0 is the user and -1 means that
    // nobody swallowed the object.
    void Capture(FallingObjectBehaviour* fob, int vorlId) { gm->ProcessCapture(fob, vorlId); }
};

}  // namespace

// The city is worth 30 + 70 = 100 points, so the first capture gives 0.3 and the text "30.00%". No
// time passes between the second capture and the check, so the end must come from the capture
// itself and not from a later tick.
TEST_F(SpeedRunMatchTest, ProgressIsTheShareOfTheCityAndAllOfItEndsAtOnce) {
    Start();
    auto* a = MakeObject(gm, 30);
    auto* b = MakeObject(gm, 70);
    WaitForStart(gm);
    EXPECT_EQ(gm->TotalPoints(), 100);
    Capture(a, 0);
    EXPECT_FLOAT_EQ(gm->Progress(), 0.3f);
    EXPECT_EQ(gm->CurrentVorl()->Points(), 30);
    EXPECT_EQ(ui->references.progression->currentScoreText->text(), "30.00%");
    EXPECT_FALSE(gm->HasGameEnded());
    Capture(b, 0);
    ASSERT_TRUE(gm->HasGameEnded()) << "100 % ends the run from the capture";
    EXPECT_EQ(gm->Reward(), 100);
    EXPECT_FLOAT_EQ(PlayerData::Instance()->GetBestScore("SpeedRun"), 100.f);
    ASSERT_EQ(MatchReport::Matches().size(), 1u);
    EXPECT_DOUBLE_EQ(*MatchReport::Matches()[0].progress, 1.0);
    EXPECT_DOUBLE_EQ(*MatchReport::Matches()[0].bestPercent, 100.0);
}

// The total falls as objects are lost: 100 less the 40 that left the map is 60, less the 40
// destroyed is 20. The last 20 points are then the whole city, so swallowing them completes the
// run although the user holds only 20 points.
TEST_F(SpeedRunMatchTest, ObjectsLostUnswallowedLeaveTheTotalAndEarnNothing) {
    Start();
    auto* a = MakeObject(gm, 40);
    auto* b = MakeObject(gm, 40);
    auto* c = MakeObject(gm, 20);
    WaitForStart(gm);
    // A capture without a swallower (an object that left the map) is no point for the user.
    Capture(a, -1);
    EXPECT_EQ(gm->TotalPoints(), 60);
    EXPECT_EQ(gm->CurrentVorl()->Points(), 0);
    GameObject::Destroy(b->gameObject());  // gone another way
    // The manager notices a destroyed object only once time has run, unlike a capture, which
    // changes the total at once.
    Seconds(0.1);
    EXPECT_EQ(gm->TotalPoints(), 20);
    Capture(c, 0);
    EXPECT_TRUE(gm->HasGameEnded()) << "all that is left was swallowed";
    EXPECT_EQ(gm->CurrentVorl()->Points(), 20);
}

TEST_F(SpeedRunMatchTest, AnEmptyCityGivesNoProgressAndEndsNothing) {
    Start();
    WaitForStart(gm);
    EXPECT_EQ(gm->TotalPoints(), 0);
    EXPECT_EQ(gm->Progress(), 0.f);
    EXPECT_FALSE(gm->HasGameEnded());
    // The screen has to cope with a total of 0 by itself and show zero, not the result of dividing
    // by it.
    ui->references.progression->SetProgression(0, 0);
    EXPECT_EQ(ui->references.progression->currentScoreText->text(), "0.00%");
}

TEST_F(SpeedRunMatchTest, AStoredBestIsKeptAgainstALowerRun) {
    // The run below reaches 40 of 100, or 40 %, which is under the stored 45.5. The stored value
    // must survive, while the run still earns its own reward of 1.
    PlayerData::Instance()->SetBestScore("SpeedRun", 45.5f);
    Start();
    auto* a = MakeObject(gm, 40);
    MakeObject(gm, 60);
    WaitForStart(gm);
    Capture(a, 0);
    gm->GameEnd(false, -1);
    EXPECT_FLOAT_EQ(PlayerData::Instance()->GetBestScore("SpeedRun"), 45.5f);
    EXPECT_EQ(gm->Reward(), 1);
}

TEST_F(SpeedRunMatchTest, HalfTimeHoldsTheClockUntilThePanelClosesAndTheControlsComeBack) {
    kit.answer = ScriptedKit::Answer::ClosedEarly;
    Start();
    MakeObject(gm, 10);
    WaitForStart(gm);
    const int level = gm->CurrentVorl()->Level();
    // Half time comes with 60 seconds left. The tenth of a second afterwards lets the pause and
    // the panel take effect before they are checked.
    RunTo(60);
    Seconds(0.1);
    ASSERT_TRUE(gm->GameIsPaused);
    EXPECT_TRUE(ui->references.HalfTime->activeSelf());
    EXPECT_FALSE(joystick->activeSelf()) << "the joystick hides under the panel";
    Seconds(5);
    EXPECT_EQ(gm->gameDuration(), 60) << "the clock stands still";
    // A grow video closed early: no level, no interstitial, the panel closes at once.
    half->Callback_Button_GetBigger();
    EXPECT_FALSE(gm->GameIsPaused);
    EXPECT_FALSE(ui->references.HalfTime->activeSelf());
    EXPECT_TRUE(joystick->activeSelf()) << "the controls come back after the panel";
    EXPECT_EQ(gm->CurrentVorl()->Level(), level);
    EXPECT_TRUE(kit.interstitials.empty());
    // A little over two seconds is enough for at least one whole second to leave the clock, which
    // shows that it runs again and was not merely unpaused.
    Seconds(2.2);
    EXPECT_LE(gm->gameDuration(), 59) << "the clock goes on";
}

TEST_F(SpeedRunMatchTest, ExtraTimeRefusedEndsOnTheNextTick) {
    Start(false);
    MakeObject(gm, 10);
    WaitForStart(gm);
    Seconds(1);
    ASSERT_TRUE(gm->ShouldShowExtraTime);
    // FinishGame does not end the run by itself: the clock still has to be taken to 0, and that is
    // where the offer opens.
    gm->FinishGame();
    RunTo(0);
    Seconds(0.2);
    ASSERT_TRUE(offer->IsOpen());
    EXPECT_EQ(kit.videos.size(), 0u);
    offer->CALLBACK_RefuseExtraTime();
    // Refusing only answers the offer. The run ends when the clock next ticks, so a moment has to
    // pass before the check.
    Seconds(0.2);
    EXPECT_TRUE(gm->HasGameEnded());
    EXPECT_EQ(*MatchReport::Matches().back().extraTimeSeconds, 0);
}

TEST_F(SpeedRunMatchTest, ExtraTimeTakenAddsThirtySecondsOnce) {
    Start(false);
    MakeObject(gm, 10);
    WaitForStart(gm);
    Seconds(1);
    gm->FinishGame();
    RunTo(0);
    Seconds(0.2);
    ASSERT_TRUE(offer->IsOpen());
    offer->CALLBACK_TakeExtraTime();
    EXPECT_EQ(kit.videos, (std::vector<std::string>{"extra_time"}));
    Seconds(0.2);
    // The 30 seconds are added to a clock standing at 0, and it has not yet lost a whole second
    // after 0.2.
    EXPECT_EQ(gm->gameDuration(), 30);
    EXPECT_FALSE(gm->HasGameEnded());
    // When the clock reaches 0 again the run ends straight away, as its one offer has been used.
    // The report keeps the 30 seconds that were granted.
    RunTo(0);
    Seconds(1.5);
    EXPECT_TRUE(gm->HasGameEnded()) << "no second offer";
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_EQ(*MatchReport::Matches().back().extraTimeSeconds, 30);
}

// Completing the city while an offer is still due must cancel that offer. ClockShouldShowExtraTime
// answers no once the run has ended, and the seven seconds that follow give a late offer time to
// appear.
TEST_F(SpeedRunMatchTest, NoOfferOverAFinishedRun) {
    Start(false);
    auto* a = MakeObject(gm, 10);
    WaitForStart(gm);
    Seconds(1);
    ASSERT_TRUE(gm->ShouldShowExtraTime);
    gm->FinishGame();
    Capture(a, 0);  // the whole city: the run ends before the clock
    ASSERT_TRUE(gm->HasGameEnded());
    EXPECT_FALSE(gm->ClockShouldShowExtraTime());
    Seconds(7);
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_FALSE(offer->gameObject()->activeSelf());
}

TEST_F(SpeedRunMatchTest, ARunFinishedUnderTheOfferClosesIt) {
    Start(false);
    auto* a = MakeObject(gm, 10);
    WaitForStart(gm);
    Seconds(1);
    gm->FinishGame();
    RunTo(0);
    Seconds(0.2);
    ASSERT_TRUE(offer->IsOpen());
    // The clock waits at 0 but the match still accepts captures, so the city can be completed
    // while the panel is open. The end then has to close the panel itself, as the player has
    // answered nothing.
    Capture(a, 0);  // captures still count under the offer
    ASSERT_TRUE(gm->HasGameEnded());
    EXPECT_FALSE(offer->IsOpen());
    EXPECT_FALSE(offer->gameObject()->activeSelf()) << "no offer over a finished run";
    Seconds(2);
    // Two more seconds with one report still in the list show that closing the offer did not end
    // the run a second time.
    EXPECT_EQ(MatchReport::Matches().size(), 1u);
}
