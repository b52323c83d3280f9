// The timed clock against a scripted host: alerts, half time, extra time and the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "game/match/modes/defaultgame/TimedClock.h"

using vorl::defaultgame::TimedClock;

namespace {

// A host scripted through its public fields: tests set the answers the clock will get, and the
// callbacks record what the clock reports. It is also the component the clock's routine is started
// on, so destroying its object is a way to end the match under the clock.
class ClockHost : public engine::MonoBehaviour, public TimedClock::Host {
public:
    bool useHalfTime = false;
    // Set by the half-time and offer callbacks; cleared when extra time is added or by the test,
    // which then plays the part of the closing screen.
    bool paused = false;
    // Set by the clock's own end or by a test that ends the match some other way.
    bool ended = false;
    bool shouldShowExtraTime = false;
    int answer = -1;  // seconds the extra-time offer answers with at once; -1: keep it open
    // The open offer's callback, kept so that a test can answer late, twice, or after the host is
    // gone.
    std::function<void(int)> pendingAnswer;
    TimedClock clock;
    std::vector<int> times, alerts, halfTimeCounts;
    // A list and not a single value, so that a second end would show up.
    std::vector<float> endTimes;
    int offers = 0;

    // Kept apart from creation so that a test can set its flags before the clock first asks for
    // them.
    void Begin() { engine::Routines::Start(this, clock.Run(*this, this)); }

    bool ClockUsesHalfTime() const override { return useHalfTime; }
    // A pause at zero is the extra-time offer and not half time, hence the condition on the time
    // left.
    bool ClockIsHalfTime() const override { return paused && clock.gameDuration > 0; }
    bool ClockMatchEnded() const override { return ended; }
    bool ClockShouldShowExtraTime() const override { return shouldShowExtraTime; }
    void OnClockTime(int s) override { times.push_back(s); }
    void OnClockAlert(int s) override { alerts.push_back(s); }
    void OnHalfTimeCount(int c) override { halfTimeCounts.push_back(c); }
    void OnHalfTimeReached() override { paused = true; }
    void OnExtraTimeOffer(std::function<void(int)> addTime) override {
        ++offers;
        paused = true;
        // Zero is an answer as well, namely a refusal, so it is given at once; a negative value
        // keeps the offer open.
        if (answer >= 0) addTime(answer);
        else pendingAnswer = std::move(addTime);
    }
    void OnExtraTimeAdded(int) override {
        // Taking the extra time uses up the offer: with the flag cleared, the next zero ends the
        // match.
        shouldShowExtraTime = false;
        paused = false;
    }
    void OnClockEnd() override {
        ended = true;
        endTimes.push_back(engine::Time::time());
    }
};

// Gives every test a new host on a reset frame loop. The host belongs to its object, so the
// pointer must not be used once that is destroyed.
class TimedClockTest : public ::testing::Test {
protected:
    ClockHost* host = nullptr;
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        host = engine::GameObject::Create("Clock")->AddComponent<ClockHost>();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Log::SetConsole(true);
    }
    // Time moves in frames of 1/30 s, rounded to the nearest count: 119.5 s is 3585 frames.
    static void RunSeconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 30 + 0.5); i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
};

}  // namespace

TEST_F(TimedClockTest, CountsDownOnceASecondWithItsAlertsAndEndsAtZero) {
    host->Begin();
    RunSeconds(119.5);
    EXPECT_FALSE(host->ended);
    EXPECT_EQ(host->clock.gameDuration, 1);
    RunSeconds(1);
    ASSERT_TRUE(host->ended);
    // The seconds reported run from 119 down to 0; the starting 120 is not reported.
    ASSERT_EQ(host->times.size(), 120u);
    EXPECT_EQ(host->times.front(), 119);
    EXPECT_EQ(host->times.back(), 0);
    EXPECT_EQ(host->alerts, (std::vector<int>{60, 30, 10, 5, 4, 3, 2, 1}));
    EXPECT_TRUE(host->halfTimeCounts.empty());
    EXPECT_EQ(host->offers, 0);
    // Guards against drift. If each of the 120 one-second waits ran a frame late, the end would
    // come 4 s after its time.
    EXPECT_NEAR(host->endTimes.at(0), 120.0, 0.1);
    // Runs on past the end to see that the clock does not report it again.
    RunSeconds(5);
    EXPECT_EQ(host->endTimes.size(), 1u);
}

TEST_F(TimedClockTest, HalfTimeCountsDownAndHoldsTheClockUntilResumed) {
    host->useHalfTime = true;
    host->Begin();
    RunSeconds(60.5);
    // The count reaches 0 as the clock reaches 60, half of its 120 seconds.
    EXPECT_EQ(host->halfTimeCounts, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(host->paused);
    EXPECT_EQ(host->clock.gameDuration, 60);
    RunSeconds(20);
    EXPECT_EQ(host->clock.gameDuration, 60) << "the clock stands still at half time";
    host->paused = false;  // the half-time screen closes
    // 0.9 s and then 0.2 s bracket the one full second the clock waits after the screen closes.
    RunSeconds(0.9);
    EXPECT_EQ(host->clock.gameDuration, 60);
    RunSeconds(0.2);
    EXPECT_EQ(host->clock.gameDuration, 59) << "goes on one second after the screen closes";
    RunSeconds(60);
    EXPECT_TRUE(host->ended);
    EXPECT_EQ(host->alerts, (std::vector<int>{30, 10, 5, 4, 3, 2, 1})) << "no 60 s alert with half time";
}

TEST_F(TimedClockTest, ExtraTimeTakenAddsSecondsOnceThenTheNextZeroEnds) {
    host->shouldShowExtraTime = true;
    host->Begin();
    // Zero comes after 120 s; with the flag set the clock makes an offer there in place of ending.
    RunSeconds(120.5);
    ASSERT_EQ(host->offers, 1);
    EXPECT_FALSE(host->ended) << "the offer pauses the match";
    // An open offer has no time limit of its own: ten seconds later the clock still waits at zero.
    RunSeconds(10);
    EXPECT_FALSE(host->ended);
    EXPECT_EQ(host->clock.gameDuration, 0);
    host->pendingAnswer(30);
    host->pendingAnswer(30);  // a second answer changes nothing
    // Were both answers counted, this would be 60.
    EXPECT_EQ(host->clock.gameDuration, 30);
    RunSeconds(29.5);
    EXPECT_FALSE(host->ended);
    RunSeconds(1.5);
    EXPECT_TRUE(host->ended);
    EXPECT_EQ(host->offers, 1) << "never offered twice";
}

TEST_F(TimedClockTest, ExtraTimeDeclinedEndsAtOnce) {
    host->shouldShowExtraTime = true;
    host->answer = 0;
    host->Begin();
    RunSeconds(120.5);
    EXPECT_EQ(host->offers, 1);
    EXPECT_TRUE(host->ended);
}

TEST_F(TimedClockTest, AnAnswerAfterTheMatchIsGoneIsIgnored) {
    host->shouldShowExtraTime = true;
    host->Begin();
    RunSeconds(120.5);
    // A copy, because the original lives in the host and goes away with it.
    auto answer = host->pendingAnswer;
    engine::GameObject::Destroy(host->gameObject());
    // A few frames, so that the destruction has been carried out before the answer arrives.
    RunSeconds(0.1);
    answer(30);  // must not touch the destroyed host
    SUCCEED();
}

TEST_F(TimedClockTest, StopsWhenTheMatchEndsAnotherWay) {
    host->Begin();
    RunSeconds(10.5);
    host->ended = true;
    RunSeconds(3);
    // Ten seconds had been reported when the match ended; three more pass without adding any.
    // OnClockEnd stays silent too, since the clock did not bring about this end.
    EXPECT_EQ(host->times.size(), 10u);
    EXPECT_TRUE(host->endTimes.empty());
}
