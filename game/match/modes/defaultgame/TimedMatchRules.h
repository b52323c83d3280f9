#pragma once
// The timed match's numbers and decisions that need no scene: stars by place, the
// clock's alerts and half-time count, kill streaks, the live ranking order, the bots'
// difficulty draw, the camera distance per level and the after-match offers.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/match/Vorl.h"

class StartBiggerGameOver;

namespace vorl::defaultgame {

class TimedMatchRules {
public:
    static constexpr int GAME_DURATION_IN_SECONDS = 120;
    static constexpr float GAME_KILL_COOLDOWN = 5.0f;
    static constexpr int NB_KILL_STREAK_FOR_FRENZY_MODE = 3;
    static constexpr int PLAYER_COUNT = 7;
    static constexpr int USER_LAYER_INDEX = 6;
    static constexpr std::array<int, 7> STAR_REWARD_TABLE{20, 10, 5, 2, 2, 1, 1};
    // Seconds left at which the clock warns the user.
    static constexpr std::array<int, 8> ALERT_SECONDS{60, 30, 10, 5, 4, 3, 2, 1};
    static constexpr int HALF_TIME_SECONDS = 60;
    static constexpr int HALF_TIME_COUNT = 5;

    // Stars for a 0-based final place; places past the table get the last entry.
    static int GetStarRewardByRank(int rank);

    // Whether the clock alerts at this many seconds left (not at 60 while half time is used).
    static bool IsAlertSecond(int secondsLeft, bool useHalfTime);
    // The half-time count shown at this many seconds left (5 at 65 down to 0 at 60), if any.
    static std::optional<int> HalfTimeCount(int secondsLeft);

    // Points of a swallowed object; a value outside the table is taken at its nearest end.
    static int CapturePoints(int objectPoints);
    // Points and experience for swallowing a vorl of this level.
    static int KillPoints(int victimLevel) { return victimLevel * 5; }
    // The user's kill-streak count after a kill at game time `now`: the count grows when
    // more than GAME_KILL_COOLDOWN seconds have passed since the previous kill, else it
    // starts again at 1.
    static int NextKillStreak(int previous, float now, float lastKillTime);

    // Live ranking: indices into `points` (one per player, the user at `userIndex`),
    // highest first; ties keep the players' order. When nobody has scored, the user leads.
    struct Ranking {
        std::vector<int> order;
        bool anyScored = false;  // crown on order[0] and positions set only then
    };
    static Ranking ComputeRanking(const std::vector<int>& points, int userIndex);

    // Difficulty of a bot drawn with rank r and the value v in [0, 1], given the number
    // of rank records.
    enum class BotKind { Easy, Medium, Hard, Extreme, Event };
    static BotKind ChooseBotKind(bool eventMode, int rank, int rankRecords, float v);
    // Bot ranks are drawn from 0 up to this bound (exclusive): half the records for a
    // user of rank 0.
    static int BotRankBound(int rankRecords, int userRank);
    static const char* BotKindName(BotKind k);

    // Wanted camera distance and height of the user's vorl at a level, by power mode
    // (none for weak opponents).
    static std::optional<std::pair<float, float>> CameraDistance(Vorl::VorlModeEnum mode, int level);

    // The revenge offer after the leaderboard.
    struct RevengeOffer {
        bool offer = false;
        std::string message;  // with {0} still in it
        int firstBound = 0;   // the record's minimum field
        int secondBound = 0;  // the record's maximum field
    };
    static RevengeOffer DecideRevenge(const StartBiggerGameOver& r, bool rewardedReady, int playerXp, bool eaten,
                                      int endGamePosition);
    // A percent between the two bounds, whichever order they come in.
    static int DrawPercent(int firstBound, int secondBound);
    // Every "{0}" of a remote message replaced by the percent; any other braces stay as
    // they are, so a malformed text still shows.
    static std::string FormatRevengeMessage(const std::string& message, int percent);

    // The game-over screen's offers.
    static bool ShowDoubleReward(bool rewardedReady, int reward, bool wheelResultPending);
    static bool ShowEventOffer(bool treasureActive, bool kitRewardedReady, bool liveops0);
    // The flat "bonus_reward_multiplier" (2 when missing); below 1 it would take stars
    // away, so it counts as 1.
    static int BonusRewardMultiplier(std::optional<int> flatValue);
    // "{points}{word}" of a leaderboard row, or "{points} Kgs" in the currency variant.
    static std::string ScoreText(int points, bool useCurrency, const std::string& pointWord,
                                 const std::string& pointsWord);
    static const char* PointWordKey(int points) { return points < 2 ? "TXT_GAME_POINT" : "TXT_GAME_POINTS"; }
    // Delay before a leaderboard row fades in, and before the button groups do.
    static float RowDelay(int row) { return 1.3f + 0.1f * static_cast<float>(row); }
    static float ButtonsDelay(int rows) { return RowDelay(rows) + 0.5f; }
};

}  // namespace vorl::defaultgame
