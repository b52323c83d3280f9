// The timed match's rules: stars, alerts, kill streaks, ranking, bot draws, camera
// distances and the after-match offers.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/foundation/TuningRecords.h"
#include "game/match/modes/defaultgame/TimedMatchRules.h"

using vorl::defaultgame::TimedMatchRules;
using Kind = TimedMatchRules::BotKind;
using Mode = Vorl::VorlModeEnum;

TEST(TimedMatchRules, StarsByPlaceClampToTheTable) {
    // Places count from zero. Anything before the first place earns its 20 stars and anything past
    // index 6 earns the last entry's 1, so -3 reads as 0 and 9 reads as 6.
    const std::pair<int, int> cases[] = {{-3, 20}, {0, 20}, {1, 10}, {2, 5}, {3, 2}, {4, 2}, {5, 1}, {6, 1}, {9, 1}};
    for (auto [place, stars] : cases) EXPECT_EQ(TimedMatchRules::GetStarRewardByRank(place), stars) << place;
}

TEST(TimedMatchRules, AlertsSkipSixtyOnlyWithHalfTime) {
    for (int s = 0; s <= 120; ++s) {
        // Second 0 is not an alert. With the flag set, 60 drops out because that is where the
        // half-time count reaches its own 0; the other alert seconds stay.
        const bool listed = s == 60 || s == 30 || s == 10 || (s >= 1 && s <= 5);
        EXPECT_EQ(TimedMatchRules::IsAlertSecond(s, false), listed) << s;
        EXPECT_EQ(TimedMatchRules::IsAlertSecond(s, true), listed && s != 60) << s;
    }
}

TEST(TimedMatchRules, HalfTimeCountsFiveToZeroOverTheLastSixSeconds) {
    EXPECT_FALSE(TimedMatchRules::HalfTimeCount(66));
    for (int s = 65; s >= 60; --s) EXPECT_EQ(TimedMatchRules::HalfTimeCount(s), s - 60);
    EXPECT_FALSE(TimedMatchRules::HalfTimeCount(59));
}

TEST(TimedMatchRules, CapturePointsTakeOutOfRangeValuesAtTheNearestEnd) {
    // Values 0, 1 and 14 map to themselves, but 15 jumps to 16 and 20 to 30, so the mapping is no
    // plain clamp. Below 0 gives 0, and above 20 stays at 30.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {14, 14}, {15, 16}, {20, 30}, {21, 30}, {99, 30}};
    for (auto [pts, expected] : cases) EXPECT_EQ(TimedMatchRules::CapturePoints(pts), expected) << pts;
}

TEST(TimedMatchRules, KillStreakGrowsOnlyAfterTheCooldown) {
    // Kills at 10 s, 12 s and 20 s of game time.
    int streak = 0;
    float last = 0;
    std::vector<int> seen;
    for (float now : {10.f, 12.f, 20.f}) {
        // The gap since the previous kill decides: 10 - 0 exceeds the cooldown and gives 1, 12 -
        // 10 is too short and gives 1 again, and 20 - 12 = 8 s raises it to 2. A kill that comes
        // too soon restarts the streak at 1, as the 3 below shows.
        streak = TimedMatchRules::NextKillStreak(streak, now, last);
        last = now;
        seen.push_back(streak);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(TimedMatchRules::NextKillStreak(3, 15.f, 10.f), 1) << "exactly 5 s is within the cooldown";
}

TEST(TimedMatchRules, RankingSortsByPointsAndPutsTheUserFirstWhenNobodyScored) {
    auto r = TimedMatchRules::ComputeRanking({0, 0, 0, 0, 0, 0, 0}, 0);
    EXPECT_FALSE(r.anyScored);
    EXPECT_EQ(r.order[0], 0);

    // The order holds player indexes, best first. With all points at zero, user 4 moves to the
    // front and the others keep their index order.
    r = TimedMatchRules::ComputeRanking({0, 0, 0, 0, 0, 0, 0}, 4);
    EXPECT_FALSE(r.anyScored);
    EXPECT_EQ(r.order, (std::vector<int>{4, 0, 1, 2, 3, 5, 6}));

    // Once somebody has scored, the user gets no favour: player 0 with 5 points lands fourth.
    // Players 1 and 4 tie on 12 below the lead and come out in index order.
    r = TimedMatchRules::ComputeRanking({5, 12, 0, 30, 12, 1, 2}, 0);
    EXPECT_TRUE(r.anyScored);
    EXPECT_EQ(r.order, (std::vector<int>{3, 1, 4, 0, 6, 5, 2}));

    // A tie for the lead gives the crown to one of the tied players.
    r = TimedMatchRules::ComputeRanking({3, 9, 9, 0}, 0);
    // Either tied index is accepted here, so a caller must not count on the lower one leading.
    EXPECT_TRUE(r.order[0] == 1 || r.order[0] == 2);
    EXPECT_TRUE(TimedMatchRules::ComputeRanking({}, 0).order.empty());
}

TEST(TimedMatchRules, BotKindsByRankForANewUserWithThirtyRankRecords) {
    // This bound of 15 is also where the loop below stops. Within it, ranks 0 to 9 draw from the
    // easier pair of kinds and ranks 10 to 14 from the harder pair.
    EXPECT_EQ(TimedMatchRules::BotRankBound(30, 0), 15);
    EXPECT_EQ(TimedMatchRules::BotRankBound(30, 4), 30);
    for (int r = 0; r < 15; ++r) {
        const bool low = r < 10;
        // The last argument is the draw. Exactly 0.7 still picks the easier kind of the pair,
        // while 0.71 picks the harder one. The event flag overrides both rank and draw.
        EXPECT_EQ(TimedMatchRules::ChooseBotKind(false, r, 30, 0.7f), low ? Kind::Easy : Kind::Hard) << r;
        EXPECT_EQ(TimedMatchRules::ChooseBotKind(false, r, 30, 0.71f), low ? Kind::Hard : Kind::Extreme) << r;
        EXPECT_EQ(TimedMatchRules::ChooseBotKind(true, r, 30, 0.1f), Kind::Event);
    }
    // Medium only with fewer than three rank records.
    EXPECT_EQ(TimedMatchRules::ChooseBotKind(false, 0, 2, 0.5f), Kind::Medium);
    EXPECT_EQ(TimedMatchRules::ChooseBotKind(false, 0, 2, 0.9f), Kind::Hard);
}

TEST(TimedMatchRules, CameraDistancePerLevelAndMode) {
    struct Case {
        Mode mode;
        int level;
        float distance, height;
    } cases[] = {
        {Mode::NormalMode, 1, 13, 16},    {Mode::NormalMode, 20, 175, 130}, {Mode::NormalMode, 2, 13 + 162.f / 19, 16 + 114.f / 19},
        {Mode::FrenzyMode, 1, 26, 32},    {Mode::FrenzyMode, 20, 200, 150}, {Mode::ChaseMode, 1, 75, 60},
        {Mode::ChaseMode, 20, 200, 150},  {Mode::NormalMode, 0, 13, 16},    {Mode::NormalMode, 25, 175, 130},
    };
    // Distances run linearly over the 19 steps from level 1 to level 20. Normal mode at level 2
    // gives 13 + 162 / 19, about 21.53, and a height of 16 + 6 = 22. Levels 0 and 25 take the
    // values of the nearest end.
    for (const Case& c : cases) {
        auto d = TimedMatchRules::CameraDistance(c.mode, c.level);
        // The result may be empty, as for the mode checked last, so it has to be tested before it
        // is dereferenced.
        ASSERT_TRUE(d);
        EXPECT_NEAR(d->first, c.distance, 1e-3) << int(c.mode) << " " << c.level;
        EXPECT_NEAR(d->second, c.height, 1e-3) << int(c.mode) << " " << c.level;
    }
    EXPECT_FALSE(TimedMatchRules::CameraDistance(Mode::WeakOpponentMode, 5));
}

TEST(TimedMatchRules, RevengeOfferFollowsTheTriggers) {
    // The cases rely on the record's default triggers. The checks after the loop switch fields off
    // one by one on this same object, so their order matters: each runs with the earlier changes
    // still in place.
    StartBiggerGameOver r;
    struct Case {
        const char* what;
        bool rv;
        int xp;
        bool eaten;
        // Zero-based, so 2 is third place, the first one that brings an offer to a living user. An
        // eaten user gets the offer even with -1, which is no place at all.
        int place;
        bool offer;
        bool death;
    } cases[] = {
        {"first place alive", true, 30, false, 0, false, false},
        {"second place alive", true, 30, false, 1, false, false},
        {"third place alive", true, 30, false, 2, true, false},
        {"eaten", true, 30, true, -1, true, true},
        {"no video", false, 30, true, 5, false, false},
    };
    for (const Case& c : cases) {
        auto o = TimedMatchRules::DecideRevenge(r, c.rv, c.xp, c.eaten, c.place);
        EXPECT_EQ(o.offer, c.offer) << c.what;
        // The message is compared only when an offer is made; being eaten, not the place, selects
        // the death text.
        if (o.offer) {
            EXPECT_EQ(o.message, c.death ? r.DeathMessage : r.BadGameMessage) << c.what;
        }
    }
    // A user still without experience gets the offer only with the first-game trigger.
    EXPECT_TRUE(TimedMatchRules::DecideRevenge(r, true, 0, false, 4).offer);
    r.FirstGameTrigger = false;
    EXPECT_FALSE(TimedMatchRules::DecideRevenge(r, true, 0, false, 4).offer);
    EXPECT_TRUE(TimedMatchRules::DecideRevenge(r, true, 1, false, 4).offer);
    // This switch overrides the other triggers: even an eaten user with experience gets no offer.
    r.StartBigger = false;
    EXPECT_FALSE(TimedMatchRules::DecideRevenge(r, true, 1, true, 4).offer);
}

TEST(TimedMatchRules, RevengePercentLiesBetweenTheBoundsInEitherOrder) {
    // A fixed seed makes the draws repeatable. The range holds 41 values, so 2000 draws are ample
    // to meet both ends, which shows that 50 and 90 are themselves included.
    engine::Random::InitState(5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int p = TimedMatchRules::DrawPercent(90, 50);
        ASSERT_GE(p, 50);
        ASSERT_LE(p, 90);
        sawLow |= p == 50;
        sawHigh |= p == 90;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(TimedMatchRules::DrawPercent(70, 70), 70);
}

TEST(TimedMatchRules, RevengeMessageReplacesTheTokenLiterallyAndNeverThrows) {
    // Only the exact text {0} is replaced, wherever it occurs. Doubled braces are not an escape,
    // so {{0}} keeps its outer pair, and stray or unmatched braces pass through unchanged, where a
    // format library would reject them.
    const std::pair<const char*, const char*> cases[] = {
        {"lower than {0}% of the players", "lower than 73% of the players"},
        {"{0} and {0}", "73 and 73"},
        {"no token", "no token"},
        {"broken {0 {1} {} }{", "broken {0 {1} {} }{"},
        {"{{0}}", "{73}"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(TimedMatchRules::FormatRevengeMessage(in, 73), out) << in;
}

TEST(TimedMatchRules, GameOverOffersAndBonusMultiplier) {
    // The first flag is required whatever the number. The number must reach 2, unless the last
    // flag is set, in which case 1 is enough.
    EXPECT_TRUE(TimedMatchRules::ShowDoubleReward(true, 2, false));
    EXPECT_FALSE(TimedMatchRules::ShowDoubleReward(true, 1, false));
    EXPECT_TRUE(TimedMatchRules::ShowDoubleReward(true, 1, true));
    EXPECT_FALSE(TimedMatchRules::ShowDoubleReward(false, 20, true));

    EXPECT_TRUE(TimedMatchRules::ShowEventOffer(true, true, false));
    EXPECT_FALSE(TimedMatchRules::ShowEventOffer(true, true, true)) << "never in the liveops0 cohort";
    EXPECT_FALSE(TimedMatchRules::ShowEventOffer(false, true, false));
    EXPECT_FALSE(TimedMatchRules::ShowEventOffer(true, false, false));

    // No value means the default of 2. A given value is used as it is but raised to at least 1, so
    // 0 or -4 can't wipe out or negate the reward.
    const std::pair<std::optional<int>, int> mult[] = {{std::nullopt, 2}, {3, 3}, {1, 1}, {0, 1}, {-4, 1}};
    for (auto [flat, m] : mult) EXPECT_EQ(TimedMatchRules::BonusRewardMultiplier(flat), m);
}

TEST(TimedMatchRules, ScoreTextUsesSingularBelowTwoAndKilosInTheCurrencyVariant) {
    // The suffixes carry their own leading space. The currency variant ignores them and has no
    // singular, hence "1 Kgs".
    const std::tuple<int, bool, std::string> cases[] = {
        {0, false, "0 pt"}, {1, false, "1 pt"}, {2, false, "2 pts"}, {12, true, "12 Kgs"}, {1, true, "1 Kgs"}};
    for (auto& [pts, currency, text] : cases)
        EXPECT_EQ(TimedMatchRules::ScoreText(pts, currency, " pt", " pts"), text);
    EXPECT_STREQ(TimedMatchRules::PointWordKey(1), "TXT_GAME_POINT");
    EXPECT_STREQ(TimedMatchRules::PointWordKey(2), "TXT_GAME_POINTS");
}

// The live ranking's lines.
#include "game/match/UIRealTimeRanking.h"

namespace {
// Builds entries in the order given without sorting, so callers pass points from highest to
// lowest. The user is an index into that list, and the layout's entry numbers refer to the same
// indexes.
std::vector<UIRealTimeRanking::GameRank> Ranks(std::vector<int> points, int user) {
    std::vector<UIRealTimeRanking::GameRank> r;
    for (size_t i = 0; i < points.size(); ++i) {
        UIRealTimeRanking::GameRank g;
        g.points = points[i];
        g.isLocalPlayer = static_cast<int>(i) == user;
        r.push_back(g);
    }
    return r;
}
}  // namespace

TEST(RankingLayout, NobodyScoredGivesEveryLineItsIndexOffsetOnly) {
    auto l = UIRealTimeRanking::ComputeLayout(Ranks({0, 0, 0, 0, 0, 0, 0}, 0), 3);
    ASSERT_EQ(l.lineEntry, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        // An offset is the entry's share of the leader's points minus 0.1 per index. With a leader
        // on zero the share counts as 0, leaving 0, -0.1 and -0.2; clamping brings all three to 0,
        // which is the -30 position.
        EXPECT_FLOAT_EQ(l.lineOffset[i], -0.1f * i);
        EXPECT_FLOAT_EQ(UIRealTimeRankingElement::OffsetX(engine::Mathf::Clamp01(l.lineOffset[i])), -30.f);
    }
    EXPECT_EQ(l.localEntry, -1) << "the user leads and is shown";
}

TEST(RankingLayout, TheUserGetsTheExtraLineOnlyWhenNotAmongTheShownLines) {
    // Index 2 is the last of the three shown lines, so the user is already visible and -1 means no
    // extra line.
    auto third = UIRealTimeRanking::ComputeLayout(Ranks({40, 30, 20, 10, 5, 2, 0}, 2), 3);
    EXPECT_EQ(third.localEntry, -1);
    auto fifth = UIRealTimeRanking::ComputeLayout(Ranks({40, 30, 20, 10, 8, 2, 0}, 4), 3);
    EXPECT_EQ(fifth.localEntry, 4);
    // The extra line uses the same formula with the user's real index: 8 / 40 = 0.2, less 4 * 0.1,
    // gives -0.2.
    EXPECT_FLOAT_EQ(fifth.localOffset, 8.f / 40.f - 0.4f);
    EXPECT_FLOAT_EQ(fifth.lineOffset[0], 1.f);
    EXPECT_FLOAT_EQ(UIRealTimeRankingElement::OffsetX(fifth.lineOffset[0]), -60.f) << "the leader lies furthest out";
}

TEST(RankingLayout, LinesBeyondThePlayersAreHidden) {
    auto l = UIRealTimeRanking::ComputeLayout(Ranks({3, 1}, 1), 4);
    // Entry -1 marks a line with no player, so it must not be used as an index.
    EXPECT_EQ(l.lineEntry, (std::vector<int>{0, 1, -1, -1}));
}
