/*
 * Pure arithmetic on points and progress that keeps no state, with an empty city giving 0 instead
 * of a division by zero.
 */
#include "game/match/modes/speedrungame/SpeedRunRules.h"

#include <algorithm>
#include <cmath>

namespace vorl::speedrungame {

float SpeedRunRules::Progress(int points, int totalPoints) {
    if (totalPoints <= 0) return 0.f;
    return std::clamp(static_cast<float>(points) / static_cast<float>(totalPoints), 0.f, 1.f);
}

int SpeedRunRules::Tier(float progress) {
    for (size_t i = 0; i < STAR_REWARD_THRESHOLD_TABLE.size(); ++i)
        if (progress >= STAR_REWARD_THRESHOLD_TABLE[i]) return static_cast<int>(i);
    // Reached only for a negative or NaN progress, since the last threshold is 0.
    return static_cast<int>(STAR_REWARD_THRESHOLD_TABLE.size()) - 1;
}

float SpeedRunRules::BestPercent(float progress) {
    // Progress 0.87659 gives about 8765.9, floored to 8765, so 87.65 is kept.
    const float scaled = progress * 10000.f;
    return std::floor(scaled) / 100.f;
}

float SpeedRunRules::SharePercent(int objectPoints, int totalPoints) {
    if (totalPoints <= 0) return 0.f;
    return static_cast<float>(objectPoints) / static_cast<float>(totalPoints) * 100.f;
}

}  // namespace vorl::speedrungame
