/*
 * Turns plain numbers and config records into the timed match's decisions, from stars and ranking
 * to bots, camera and after-match offers. The functions keep no match state between calls, and
 * only DrawPercent draws a random number here; ChooseBotKind is given its draw. DecideRevenge
 * hands out a raw message and two bounds, which DrawPercent and FormatRevengeMessage can turn into
 * the final text.
 */
#include "game/match/modes/defaultgame/TimedMatchRules.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "game/foundation/TuningRecords.h"

namespace vorl::defaultgame {

int TimedMatchRules::GetStarRewardByRank(int rank) {
    // The clamp keeps the index inside the table: rank 9 gets the last entry, 1, and a negative
    // rank gets the first, 20.
    return STAR_REWARD_TABLE[engine::Mathf::Clamp(rank, 0, static_cast<int>(STAR_REWARD_TABLE.size()) - 1)];
}

bool TimedMatchRules::IsAlertSecond(int secondsLeft, bool useHalfTime) {
    if (secondsLeft == HALF_TIME_SECONDS && useHalfTime) return false;
    return std::find(ALERT_SECONDS.begin(), ALERT_SECONDS.end(), secondsLeft) != ALERT_SECONDS.end();
}

std::optional<int> TimedMatchRules::HalfTimeCount(int secondsLeft) {
    // 66 and 59 give no count. At 60 the result is a real 0, so callers must test the optional
    // itself and not its value.
    if (secondsLeft < HALF_TIME_SECONDS || secondsLeft > HALF_TIME_SECONDS + HALF_TIME_COUNT) return std::nullopt;
    return secondsLeft - HALF_TIME_SECONDS;
}

int TimedMatchRules::CapturePoints(int objectPoints) {
    const auto& table = Vorl::POINTS_PER_SIZE_TABLE;
    return table[engine::Mathf::Clamp(objectPoints, 0, static_cast<int>(table.size()) - 1)];
}

int TimedMatchRules::NextKillStreak(int previous, float now, float lastKillTime) {
    return now - lastKillTime > GAME_KILL_COOLDOWN ? previous + 1 : 1;
}

// Sorts player indices, not points, so the result can address the players directly. Points of 0, 5
// and 5 give the order 1, 2, 0, the stable sort keeping player 1 ahead of player 2.
TimedMatchRules::Ranking TimedMatchRules::ComputeRanking(const std::vector<int>& points, int userIndex) {
    Ranking r;
    r.order.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) r.order[i] = static_cast<int>(i);
    std::stable_sort(r.order.begin(), r.order.end(), [&](int a, int b) { return points[a] > points[b]; });
    r.anyScored = !r.order.empty() && points[r.order[0]] > 0;
    if (!r.anyScored && userIndex >= 0 && userIndex < static_cast<int>(points.size())) {
        auto it = std::find(r.order.begin(), r.order.end(), userIndex);
        // Moves the user to the front and shifts those before it back by one: 0, 1, 2, 3 with user
        // 2 becomes 2, 0, 1, 3. An index outside the list leaves the order alone.
        std::rotate(r.order.begin(), it, it + 1);
    }
    return r;
}

TimedMatchRules::BotKind TimedMatchRules::ChooseBotKind(bool eventMode, int rank, int rankRecords, float v) {
    if (eventMode) return BotKind::Event;
    // The division is whole-number: with 10 records the bound is 3, so ranks 0 to 2 land here, and
    // a v of exactly 0.7 still gives Easy.
    if (rank < rankRecords / 3) return v <= 0.7f ? BotKind::Easy : BotKind::Hard;
    if (rank > rankRecords / 6) return v <= 0.7f ? BotKind::Hard : BotKind::Extreme;
    return v <= 0.7f ? BotKind::Medium : BotKind::Hard;
}

int TimedMatchRules::BotRankBound(int rankRecords, int userRank) {
    // The half is rounded down, so 9 records give a bound of 4 and ranks 0 to 3 for a user of rank
    // 0.
    return userRank == 0 ? rankRecords / 2 : rankRecords;
}

const char* TimedMatchRules::BotKindName(BotKind k) {
    switch (k) {
        case BotKind::Easy: return "BotTimerEasy";
        case BotKind::Medium: return "BotTimerMedium";
        case BotKind::Hard: return "BotTimerHard";
        case BotKind::Extreme: return "BotTimerExtreme";
        case BotKind::Event: return "BotTimerEvent";
    }
    // Reached only by a value outside the enum, so the caller still gets a usable name.
    return "BotTimerEasy";
}

// Blends between the nearest and farthest camera by the level's share t. In normal mode a t of 0
// gives 13 and 16, a t of 0.5 gives 94 and 73, and a t of 1 gives 175 and 130.
std::optional<std::pair<float, float>> TimedMatchRules::CameraDistance(Vorl::VorlModeEnum mode, int level) {
    using engine::Mathf::Lerp;
    const float t = VorlRules::LevelT(level);
    switch (mode) {
        case Vorl::VorlModeEnum::NormalMode: return std::pair{Lerp(13, 175, t), Lerp(16, 130, t)};
        case Vorl::VorlModeEnum::FrenzyMode: return std::pair{Lerp(26, 200, t), Lerp(32, 150, t)};
        case Vorl::VorlModeEnum::ChaseMode: return std::pair{Lerp(75, 200, t), Lerp(60, 150, t)};
        case Vorl::VorlModeEnum::WeakOpponentMode: break;
    }
    return std::nullopt;
}

TimedMatchRules::RevengeOffer TimedMatchRules::DecideRevenge(const StartBiggerGameOver& r, bool rewardedReady,
                                                             int playerXp, bool eaten, int endGamePosition) {
    RevengeOffer o;
    // Without experience there is no offer unless FirstGameTrigger allows it. The default result
    // returned here has offer false.
    if (!r.StartBigger || !rewardedReady || (playerXp == 0 && !r.FirstGameTrigger)) return o;
    // Death is tried first, so its message and bounds win when both triggers fit. An eaten player
    // with DeathTrigger off can still qualify by position: a BadGamePositionTrigger of 5 is met
    // from endGamePosition 4 upward.
    if (eaten && r.DeathTrigger) {
        o.offer = true;
        o.message = r.DeathMessage;
        o.firstBound = r.DeathMinPercent;
        o.secondBound = r.DeathMaxPercent;
    } else if (r.BadGameTrigger && endGamePosition >= r.BadGamePositionTrigger - 1) {
        o.offer = true;
        o.message = r.BadGameMessage;
        o.firstBound = r.BadGameMinPercent;
        o.secondBound = r.BadGameMaxPercent;
    }
    return o;
}

int TimedMatchRules::DrawPercent(int firstBound, int secondBound) {
    const int lo = std::min(firstBound, secondBound);
    const int hi = std::max(firstBound, secondBound);
    // The upper bound of Range is exclusive, hence the added 1: bounds of 30 and 10 draw from 10
    // to 30 with both ends possible.
    return engine::Random::Range(lo, hi + 1);
}

std::string TimedMatchRules::FormatRevengeMessage(const std::string& message, int percent) {
    static const std::string token = "{0}";
    const std::string value = std::to_string(percent);
    std::string out;
    out.reserve(message.size() + 4);
    size_t from = 0;
    // Each search resumes behind the token just replaced. The text after the last token, or the
    // whole message when there is none, is copied after the loop.
    for (size_t at = message.find(token); at != std::string::npos; at = message.find(token, from)) {
        out.append(message, from, at - from);
        out += value;
        from = at + token.size();
    }
    out.append(message, from, std::string::npos);
    return out;
}

bool TimedMatchRules::ShowDoubleReward(bool rewardedReady, int reward, bool wheelResultPending) {
    // A reward of 1 or less is offered for doubling only while a wheel result is pending.
    return rewardedReady && (reward > 1 || wheelResultPending);
}

bool TimedMatchRules::ShowEventOffer(bool treasureActive, bool kitRewardedReady, bool liveops0) {
    return treasureActive && kitRewardedReady && !liveops0;
}

int TimedMatchRules::BonusRewardMultiplier(std::optional<int> flatValue) {
    if (!flatValue) return 2;
    if (*flatValue < 1) {
        engine::Log::Warning("[UIGameOverTimer:Show] bonus_reward_multiplier " + std::to_string(*flatValue) +
                             " is below 1; using 1");
        return 1;
    }
    return *flatValue;
}

std::string TimedMatchRules::ScoreText(int points, bool useCurrency, const std::string& pointWord,
                                       const std::string& pointsWord) {
    if (useCurrency) return std::to_string(points) + " Kgs";
    // Number and word are joined without a space, so any gap must come from the word itself. Both
    // 0 and 1 take pointWord.
    return std::to_string(points) + (points < 2 ? pointWord : pointsWord);
}

}  // namespace vorl::defaultgame
