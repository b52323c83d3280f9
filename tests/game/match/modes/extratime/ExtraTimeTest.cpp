// The offer limiter's rules and stored counters, and the extra-time panel's ways out.
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/match/modes/BoundedAd.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"
#include "game/match/modes/extratime/ExtraTimeUITrigger.h"
#include "game/match/modes/extratime/TriggerData.h"
#include "game/match/modes/extratime/TriggerManager.h"
#include "tests/game/match/modes/ModeMatchTest.h"

using namespace engine;
using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;

namespace {

// The limiter with a clock and counters of the test's choosing.
class TestTriggerManager : public TriggerManager {
public:
    // Noon leaves room on both sides for the time jumps below: 1 and then 1.5 hours stay within 1
    // March, while 1.2 days (28.8 hours) lands on 2 March at 16:48, a later date and also more
    // than 24 hours on.
    DateTime now = *DateTime::FromDate(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Local);
    int session = 1, game = 1;
    // The overrides return plain fields, so a test changes the time, session or game number by
    // assignment and the next ShouldTrigger or TriggerEvent call sees it, with no waiting.
    DateTime checkTime() const override { return now; }
    int sessionCheck() const override { return session; }
    int gameCheck() const override { return game; }
};

// Gives each test a fresh limiter on its own object. The pointer is only borrowed, since the
// component belongs to the GameObject, and BeforeEach sets it again after the base class has done
// its own setup.
class TriggerManagerTest : public DataDirTest {
protected:
    TriggerManagerTest() : DataDirTest("vorl-trigger") {}
    TestTriggerManager* limiter = nullptr;
    void BeforeEach() override {
        DataDirTest::BeforeEach();
        limiter = GameObject::Create("TriggerManager")->AddComponent<TestTriggerManager>();
    }
};

}  // namespace

// Each row starts from a default config and its lambda changes only the fields the row is about.
// The test records no offer here, so a refusal comes from the rules and not from a cap used up by
// an earlier row.
TEST_F(TriggerManagerTest, RulesFromTheTable) {
    struct Case {
        const char* name;
        std::function<void(ExtraTimeTriggerConfig&)> rules;
        int game, score;
        bool allowed;
    };
    // The rate refuses the multiples: with 3, games 3 and 6 get no offer while 2 and 4 do.
    auto freq = [](int gameRate) {
        return [gameRate](ExtraTimeTriggerConfig& r) {
            r.FrequencyRestrictions = true;
            r.GameRate = gameRate;
        };
    };
    // Both limits are exclusive. Between 5 and 10, the scores 5 and 10 are refused while 6 and 9
    // pass. A row that tests one limit passes -1 for the other.
    auto bounds = [](int more, int less) {
        return [more, less](ExtraTimeTriggerConfig& r) {
            r.UseConditions = true;
            r.MoreThanScore = more;
            r.LessThanScore = less;
        };
    };
    const Case cases[] = {
        {"default rules", [](ExtraTimeTriggerConfig&) {}, 1, 0, true},
        {"no restrictions whatever the rest", [](ExtraTimeTriggerConfig& r) {
             // The switch outranks the rest: a score of 0 would fail the "more than 100"
             // condition, yet the offer is allowed because restrictions are off.
             r.UseRestrictions = false;
             r.GameCap = -1;
             r.UseConditions = true;
             r.MoreThanScore = 100;
         }, 1, 0, true},
        {"game rate 3, game 2", freq(3), 2, 0, true},
        {"game rate 3, game 4", freq(3), 4, 0, true},
        {"game rate 3, game 3", freq(3), 3, 0, false},
        {"game rate 3, game 6", freq(3), 6, 0, false},
        {"more than 10, score 0", bounds(10, -1), 1, 0, false},
        {"less than 10, score 0", bounds(-1, 10), 1, 0, true},
        {"between 5 and 10, score 5", bounds(5, 10), 1, 5, false},
        {"between 5 and 10, score 6", bounds(5, 10), 1, 6, true},
        {"between 5 and 10, score 9", bounds(5, 10), 1, 9, true},
        {"between 5 and 10, score 10", bounds(5, 10), 1, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtraTimeTriggerConfig r;
        c.rules(r);
        // The game number has to be set before the question, because the limiter reads it through
        // gameCheck during the call.
        limiter->game = c.game;
        EXPECT_EQ(limiter->ShouldTrigger(r, c.score), c.allowed);
    }
}

// Asking and recording are separate steps. ShouldTrigger only answers; the cap is used up by
// TriggerEvent, so whoever shows an offer has to call it as well. The count belongs to the game
// number, and moving to game 2 frees the cap.
TEST_F(TriggerManagerTest, AShownOfferIsRecordedSoCapsAndRatesHold) {
    ExtraTimeTriggerConfig r;  // one offer per game
    ASSERT_TRUE(limiter->ShouldTrigger(r, 0));
    limiter->TriggerEvent(r);
    EXPECT_FALSE(limiter->ShouldTrigger(r, 0)) << "the cap of one offer per game";
    limiter->game = 2;
    EXPECT_TRUE(limiter->ShouldTrigger(r, 0)) << "a new game, a new offer";

    // GameCap -1 lifts the limit per game, which would otherwise refuse game 2 once this offer is
    // recorded and hide the hour rule. With the offer at 12:00 and a rate of 2, 13:00 is refused
    // (1 hour) and 14:30 allowed (2.5 hours).
    ExtraTimeTriggerConfig hourly;
    hourly.FrequencyRestrictions = true;
    hourly.HourRate = 2;
    hourly.GameCap = -1;
    limiter->TriggerEvent(hourly);
    limiter->now = limiter->now.AddHours(1);
    EXPECT_FALSE(limiter->ShouldTrigger(hourly, 0));
    limiter->now = limiter->now.AddHours(1.5);
    EXPECT_TRUE(limiter->ShouldTrigger(hourly, 0));
}

// With the cap per game lifted, two offers in the same game reach the day cap of 2, so the refusal
// can only come from the day count.
TEST_F(TriggerManagerTest, CountersFromAnEarlierDayResetTheDayCount) {
    ExtraTimeTriggerConfig r;
    r.GameCap = -1;
    r.DayCap = 2;
    limiter->TriggerEvent(r);
    limiter->TriggerEvent(r);
    EXPECT_FALSE(limiter->ShouldTrigger(r, 0)) << "two offers today";
    // The stored record goes through the file as the reader's registered class shape.
    BinaryPrefs::ForceSave();
    // Unloading must follow the save: it drops the loaded values, so the read below has to come
    // from the file, and without the save before it the two offers would be gone.
    BinaryPrefs::Unload();
    const TriggerData stored = BinaryPrefs::GetClass<TriggerData>("ExtraTimeTriggerConfig", TriggerData());
    EXPECT_EQ(stored.triggersPerDay, 2);
    EXPECT_EQ(stored.lastDate, limiter->now);
    EXPECT_FALSE(limiter->ShouldTrigger(r, 0));
    limiter->now = limiter->now.AddDays(1.2);
    EXPECT_TRUE(limiter->ShouldTrigger(r, 0)) << "a new day";
}

namespace {

// Boots a scene with the panel, its countdown child and a limiter, then shows one offer. Each
// value passed to the offer's callback is added to answers, so the tests can check both the
// seconds granted and that each offer answers once.
class ExtraTimePanelTest : public ModeMatchTest {
protected:
    ExtraTimeUI* panel = nullptr;
    std::vector<int> answers;
    void Open() {
        // Being static, it can be set by the scene lambda, which captures nothing, and read after
        // Boot. Each Open overwrites the panel of the test before.
        static Ref<ExtraTimeUI> built;
        modeScene = [](Scene&) {
            GameObject* go = GameObject::Create("ExtraTime");
            auto* p = go->AddComponent<ExtraTimeUI>();
            built = p;
            p->buttonGroup = GameObject::Create("Buttons", go->transform());
            GameObject* timer = GameObject::Create("Countdown", go->transform());
            timer->AddComponent<ExtraTimeUITrigger>()->extratimeUI = p;
            GameObject::Create("TriggerManager")->AddComponent<TriggerManager>();
        };
        Boot();
        panel = built.get();
        ASSERT_NE(panel, nullptr);
        // The scene code does not deactivate the panel, so it has to hide itself during startup.
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "hidden until an offer";
        panel->Show([this](int s) { answers.push_back(s); });
        ASSERT_TRUE(panel->gameObject()->activeSelf());
    }
};

}  // namespace

// The first choice wins: the second take and the refusal after it neither ask for another video
// nor add an answer. The eight seconds give a stray second answer time to appear.
TEST_F(ExtraTimePanelTest, TakenAndWatchedAddsTheExtraTimeOnce) {
    Open();
    panel->CALLBACK_TakeExtraTime();
    panel->CALLBACK_TakeExtraTime();
    panel->CALLBACK_RefuseExtraTime();
    Seconds(8);
    EXPECT_EQ(answers, (std::vector<int>{30}));
    EXPECT_EQ(kit.videos, (std::vector<std::string>{"extra_time"}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(ExtraTimePanelTest, TakenButClosedEarlyOrNotReadyAddsNothing) {
    kit.answer = ScriptedKit::Answer::ClosedEarly;
    Open();
    panel->CALLBACK_TakeExtraTime();
    kit.videoReady = false;
    // Adding 100 tells the second offer's answer from the first: 100 in the list means this
    // callback received 0 seconds.
    panel->Show([this](int s) { answers.push_back(100 + s); });
    panel->CALLBACK_TakeExtraTime();
    EXPECT_EQ(answers, (std::vector<int>{0, 100}));
    EXPECT_EQ(kit.videos.size(), 1u) << "no video asked for when none is ready";
}

TEST_F(ExtraTimePanelTest, AVideoThatNeverAnswersStillEndsTheOffer) {
    kit.answer = ScriptedKit::Answer::Never;
    Open();
    panel->CALLBACK_TakeExtraTime();
    Seconds(10);
    EXPECT_TRUE(answers.empty());
    // The first 10 seconds are still within the waiting time. Another full ANSWER_SECONDS is sure
    // to pass the limit, after which the offer closes with 0 seconds as if refused.
    Seconds(BoundedAd::ANSWER_SECONDS);
    EXPECT_EQ(answers, (std::vector<int>{0}));
    kit.unanswered.front()(true);  // a late answer changes nothing
    EXPECT_EQ(answers, (std::vector<int>{0}));
}

TEST_F(ExtraTimePanelTest, RefusedAddsNothingAndTimeUpClosesOneSecondLater) {
    Open();
    panel->CALLBACK_RefuseExtraTime();
    EXPECT_EQ(answers, (std::vector<int>{0}));
    panel->Show([this](int s) { answers.push_back(100 + s); });
    // The extra 0.1 carries the clock just past the countdown, where the buttons are gone but no
    // answer has been given. One more second reaches 1.1 past it, beyond the one-second delay, and
    // the callback gets 0, stored as 100.
    Seconds(ExtraTimeUITrigger::COUNTDOWN_SECONDS + 0.1);
    EXPECT_FALSE(panel->buttonGroup->activeSelf()) << "the buttons vanish when time is up";
    EXPECT_EQ(answers.size(), 1u);
    Seconds(1.0);
    EXPECT_EQ(answers, (std::vector<int>{0, 100}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // The shown offers were recorded for the limiter.
    EXPECT_TRUE(BinaryPrefs::HasKey("ExtraTimeTriggerConfig"));
}
