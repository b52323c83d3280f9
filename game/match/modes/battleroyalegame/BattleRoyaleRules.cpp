/*
 * Pure functions over plain values, so the caller gathers the levels and the time and stores what
 * comes back.
 */
#include "game/match/modes/battleroyalegame/BattleRoyaleRules.h"

#include <algorithm>

namespace vorl::battleroyalegame {

int BattleRoyaleRules::GetStarRewardByRank(int rank) {
    return STAR_REWARD_TABLE[std::clamp(rank, 0, static_cast<int>(STAR_REWARD_TABLE.size()) - 1)];
}

BattleRoyaleRules::Kills BattleRoyaleRules::AddKill(Kills k, float now) {
    ++k.consecutiveKillCount;
    if (now - k.lastKillTime > GAME_KILL_COOLDOWN) {
        ++k.killCount;
        ++k.killStreakCount;
    } else {
        k.killStreakCount = 1;
    }
    k.lastKillTime = now;
    return k;
}

BattleRoyaleRules::End BattleRoyaleRules::CheckGameOver(bool userAlive, const std::vector<int>& levelsLeft) {
    const int left = static_cast<int>(levelsLeft.size());
    if (userAlive) {
        const bool anyBelowTop = std::any_of(levelsLeft.begin(), levelsLeft.end(), [](int l) { return l < MAX_LEVEL; });
        if (left > 1 && anyBelowTop) return {};
        return {Outcome::Victory, 0, GetStarRewardByRank(0)};
    }
    // The user is no longer in the list, so the number left is the 0-based place: 3 left gives
    // place 3 and 10 stars, 12 left gives place 12 and 0 stars.
    return {Outcome::Eaten, left, GetStarRewardByRank(std::min(left, 10))};
}

}  // namespace vorl::battleroyalegame
