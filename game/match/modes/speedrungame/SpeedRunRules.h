#pragma once
// The speed run's rules without a scene: progress as the share of the city's points,
// the star tiers by progress (single-precision thresholds) and the best percent.
#include <array>

namespace vorl::speedrungame {

struct SpeedRunRules {
    static constexpr int GAME_DURATION_IN_SECONDS = 120;
    static constexpr int USER_LAYER_INDEX = 6;
    static constexpr std::array<int, 8> STAR_REWARD_TABLE{100, 50, 30, 20, 8, 5, 1, 0};
    static constexpr std::array<float, 8> STAR_REWARD_THRESHOLD_TABLE{0.99f, 0.95f, 0.9f, 0.8f, 0.7f, 0.5f, 0.2f, 0.f};

    // points ÷ total in single precision, clamped to 0..1; 0 for an empty city.
    static float Progress(int points, int totalPoints);
    // The first tier whose threshold the progress reaches.
    static int Tier(float progress);
    static int Stars(float progress) { return STAR_REWARD_TABLE[Tier(progress)]; }
    // A percent with two decimals, rounded down.
    static float BestPercent(float progress);
    // Whether the run is complete: every point of a non-empty city swallowed.
    static bool Complete(int points, int totalPoints) { return totalPoints > 0 && Progress(points, totalPoints) >= 1.f; }
    // The share of one object in percent, for its floating text.
    static float SharePercent(int objectPoints, int totalPoints);
};

}  // namespace vorl::speedrungame
