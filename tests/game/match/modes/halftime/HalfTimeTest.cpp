// The half-time panel: what it shows for each switch combination, and its two ways out.
#include <gtest/gtest.h>

#include "game/match/BaseUIManager.h"
#include "game/match/modes/BoundedAd.h"
#include "game/match/modes/defaultgame/UIManager.h"
#include "game/match/modes/halftime/HalfTimeUI.h"
#include "game/match/modes/speedrungame/UIManager.h"
#include "tests/game/match/modes/ModeMatchTest.h"
#include "tests/support/RecordingGameManager.h"

using namespace engine;

namespace {

// Lets a test name the user's vorl directly, without going through the start of a match.
class HalfTimeMatch : public RecordingGameManager {
public:
    void SetUser(Vorl* v) { SetCurrentVorl(v); }
};

// Boots a match, a canvas and a half-time panel, then puts the match by hand into the state half
// time leaves it in: paused, with the joystick hidden. The tests then check that each way out of
// the panel undoes both.
class HalfTimeTest : public ModeMatchTest {
protected:
    HalfTimeUI* panel = nullptr;
    BaseUIManager* ui = nullptr;
    BaseGameManager* match = nullptr;
    Vorl* user = nullptr;
    void Open(bool rvToGetBigger, bool noMessage) {
        modeScene = [](Scene&) {
            GameObject* m = GameObject::Create("Match");
            m->AddComponent<HalfTimeMatch>();
            GameObject* canvas = GameObject::Create("Canvas");
            auto* u = canvas->AddComponent<BaseUIManager>();
            u->Joystick = GameObject::Create("Joystick", canvas->transform());
            GameObject* ht = GameObject::Create("HalfTime", canvas->transform());
            auto* p = ht->AddComponent<HalfTimeUI>();
            p->Background = GameObject::Create("Background", ht->transform());
            p->HalfTimeGetBigger = GameObject::Create("Grow", ht->transform());
            p->ClickToContinueText = GameObject::Create("Continue", ht->transform());
            // The panel is closed through this reference, so the tests look at ui->HalfTime to see
            // whether it is gone.
            u->HalfTime = ht;
        };
        Boot();
        panel = HalfTimeUI::Instance();
        ui = BaseUIManager::BaseInstance();
        match = BaseGameManager::Instance();
        ASSERT_TRUE(panel && ui && match);
        GameObject* v = BuildTestVorl(nullptr);
        user = v->GetComponent<Vorl>();
        // The cast holds because the scene above put a HalfTimeMatch on the Match object, and that
        // is the instance Boot leaves behind.
        static_cast<HalfTimeMatch*>(match)->SetUser(user);
        // The switches have to be in place before ActivateBackgroundClick, which chooses what to
        // show from their values at the time of the call.
        Tuning::Current().halfTimeConfig.RVToGetBigger = rvToGetBigger;
        Tuning::Current().halfTimeConfig.NoMessage = noMessage;
        match->GameIsPaused = true;
        ui->Joystick->SetActive(false);
        panel->ActivateBackgroundClick();
    }
};

}  // namespace

// The grow offer follows RVToGetBigger alone, and the continue text shows when either switch is
// on. With both off there is nothing to tap, and chronotrigger is raised instead. The background
// shows in all four rows.
TEST_F(HalfTimeTest, SwitchCombinations) {
    Open(true, true);
    struct Case {
        bool rv, noMessage, grow, text, chrono;
    };
    for (const Case& c : {Case{true, true, true, true, false}, Case{true, false, true, true, false},
                          Case{false, true, false, true, false}, Case{false, false, false, false, true}}) {
        SCOPED_TRACE(std::string("RVToGetBigger ") + (c.rv ? "on" : "off") + ", NoMessage " + (c.noMessage ? "on" : "off"));
        Tuning::Current().halfTimeConfig.RVToGetBigger = c.rv;
        Tuning::Current().halfTimeConfig.NoMessage = c.noMessage;
        // Both are put back to false because the previous call may have left them set; otherwise a
        // row could pass on an old value.
        panel->chronotrigger = false;
        panel->Background->SetActive(false);
        panel->ActivateBackgroundClick();
        EXPECT_EQ(panel->HalfTimeGetBigger->activeSelf(), c.grow);
        EXPECT_EQ(panel->ClickToContinueText->activeSelf(), c.text);
        EXPECT_TRUE(panel->Background->activeSelf());
        EXPECT_EQ(panel->chronotrigger, c.chrono);
    }
}

TEST_F(HalfTimeTest, BackgroundTapShowsAnInterstitialThenTheMatchGoesOn) {
    Open(true, true);
    panel->Callback_Button_EndHalfTime();
    // The tap goes through an interstitial before the match resumes, so a moment is allowed to
    // pass. The grow video in the next test is checked with no time passing at all.
    Seconds(0.1);
    EXPECT_EQ(kit.interstitials, (std::vector<std::string>{"half_time"}));
    EXPECT_FALSE(match->GameIsPaused);
    EXPECT_FALSE(ui->HalfTime->activeSelf());
    EXPECT_TRUE(ui->Joystick->activeSelf()) << "the joystick comes back";
}

TEST_F(HalfTimeTest, GrowVideoWatchedAddsOneLevelUpToTwenty) {
    Open(true, true);
    user->SetLevel(4);
    panel->Callback_Button_GetBigger();
    EXPECT_EQ(user->Level(), 5);
    EXPECT_FALSE(match->GameIsPaused);
    EXPECT_TRUE(kit.interstitials.empty()) << "no interstitial after the grow video";
    EXPECT_EQ(kit.videos, (std::vector<std::string>{"half_time_boost"}));
    // The first video closed the panel and resumed the match, so the pause and the panel are set
    // up again for a second offer. At level 20 the watched video adds nothing, while level 4
    // became 5.
    match->GameIsPaused = true;
    user->SetLevel(20);
    panel->ActivateBackgroundClick();
    panel->Callback_Button_GetBigger();
    EXPECT_EQ(user->Level(), 20);
}

// Two failures with the same end. With no video ready the panel closes at once and none is
// requested; with a video that gives no answer, the match stays paused after 5 seconds and resumes
// once ANSWER_SECONDS has passed. Neither adds a level.
TEST_F(HalfTimeTest, GrowWithNoVideoReadyOrNoAnswerStillClosesThePanel) {
    kit.videoReady = false;
    Open(true, true);
    user->SetLevel(4);
    panel->Callback_Button_GetBigger();
    EXPECT_FALSE(match->GameIsPaused);
    EXPECT_EQ(user->Level(), 4);
    EXPECT_TRUE(kit.videos.empty());

    kit.videoReady = true;
    kit.answer = ScriptedKit::Answer::Never;
    match->GameIsPaused = true;
    panel->ActivateBackgroundClick();
    panel->Callback_Button_GetBigger();
    Seconds(5);
    EXPECT_TRUE(match->GameIsPaused);
    Seconds(BoundedAd::ANSWER_SECONDS);
    EXPECT_FALSE(match->GameIsPaused) << "no offer can stall a match";
    EXPECT_EQ(user->Level(), 4);
}

// The count on the match screens: without a half-time panel nothing pauses the match, so
// the joystick stays (it used to be hidden at 0 for good); with one it makes way at 0.
TEST_F(HalfTimeTest, TheJoystickMakesWayAtZeroOnlyForAPanel) {
    // Both match screens are tried with and without a panel. The rows build their own canvas
    // directly, without Open.
    struct Case {
        const char* screen;
        bool panel;
    };
    for (const Case& c : {Case{"timed", true}, Case{"timed", false}, Case{"speed run", true}, Case{"speed run", false}}) {
        SCOPED_TRACE(std::string(c.screen) + (c.panel ? ", panel" : ", no panel"));
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* joystick = GameObject::Create("Joystick", canvas->transform());
        GameObject* ht = nullptr;
        if (c.panel) {
            ht = GameObject::Create("HalfTime", canvas->transform());
            auto* p = ht->AddComponent<HalfTimeUI>();
            p->Background = GameObject::Create("Background", ht->transform());
            p->HalfTimeGetBigger = GameObject::Create("Grow", ht->transform());
            p->ClickToContinueText = GameObject::Create("Continue", ht->transform());
            // Starting hidden makes the later check meaningful: the panel can only be active if
            // ShowHalfTime raised it.
            ht->SetActive(false);
        }
        // The two UIManager classes share a name but live in different namespaces. Wrapping their
        // ShowHalfTime in one function lets the same checks run on both.
        std::function<void(int)> show;
        if (std::string(c.screen) == "timed") {
            auto* u = canvas->AddComponent<vorl::defaultgame::UIManager>();
            u->Joystick = joystick;
            u->references.HalfTime = ht;
            show = [u](int n) { u->ShowHalfTime(n); };
        } else {
            auto* u = canvas->AddComponent<vorl::speedrungame::UIManager>();
            u->Joystick = joystick;
            u->references.HalfTime = ht;
            show = [u](int n) { u->ShowHalfTime(n); };
        }
        // A count of 5 leaves the joystick alone in each row. At 0 it hides only where there is a
        // panel, whose closing can bring it back.
        show(5);
        EXPECT_TRUE(joystick->activeSelf());
        show(0);
        EXPECT_EQ(joystick->activeSelf(), !c.panel);
        if (ht) {
            EXPECT_TRUE(ht->activeSelf());
        }
        // Destruction is given a frame to finish, so the old canvas and its manager are gone
        // before the next row builds its own.
        GameObject::Destroy(canvas);
        Frames(1);
    }
}
