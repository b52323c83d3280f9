#pragma once
// The battle royale's rules without a scene: stars by place, the ranking key, the layer
// of each bot, the kill counters and the end of the match.
#include <array>
#include <cstdint>
#include <vector>

namespace vorl::battleroyalegame {

struct BattleRoyaleRules {
    static constexpr int PLAYER_COUNT = 20;
    static constexpr int BOT_COUNT = PLAYER_COUNT - 1;
    static constexpr int USER_LAYER_INDEX = 6;
    static constexpr int BOT_LAYERS = 6;
    static constexpr int MAX_LEVEL = 20;
    static constexpr float GAME_KILL_COOLDOWN = 5.f;
    static constexpr int KILL_POINTS_PER_LEVEL = 5;
    static constexpr std::array<int, 11> STAR_REWARD_TABLE{30, 20, 15, 10, 8, 6, 4, 3, 2, 1, 0};

    static int GetStarRewardByRank(int rank);
    static int BotLayerIndex(int botIndex) { return botIndex % BOT_LAYERS; }
    // Level first, then points.
    static int64_t RankingKey(int level, int points) { return static_cast<int64_t>(level) * 10000 + points; }
    // Upper bound (excluded) of a bot's rank draw over the rank records.
    static int BotRankBound(int rankRecords, int userRank) { return userRank == 0 ? rankRecords / 2 : rankRecords; }

    // The user's kill counters after one more kill at `now`.
    struct Kills {
        int consecutiveKillCount = 0;  // every kill, shown by the kill counter
        int killCount = 0;             // kills more than the cool-down apart
        int killStreakCount = 0;       // shown with the kill's floating text
        float lastKillTime = 0;
    };
    static Kills AddKill(Kills k, float now);

    // The end test after a capture that raised a level or after a kill.
    enum class Outcome { GoesOn, Victory, Eaten };
    struct End {
        Outcome outcome = Outcome::GoesOn;
        int place = -1;  // the user's 0-based place
        int stars = 0;
    };
    static End CheckGameOver(bool userAlive, const std::vector<int>& levelsLeft);
};

}  // namespace vorl::battleroyalegame
