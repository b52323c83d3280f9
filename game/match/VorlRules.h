#pragma once
// The numbers behind a vorl's growth: experience and points tables, level to size,
// speed and swallow size, the experience step, catch-up points and the steering maths.
// Plain functions so that every mode, the bots and the tests share one definition.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace VorlRules {

inline constexpr int VORL_LEVEL_MIN = 1;
inline constexpr int VORL_LEVEL_MAX = 20;
inline constexpr float VORL_MIN_SIZE_NORMAL_MODE = 2.0f;
inline constexpr float VORL_MAX_SIZE_NORMAL_MODE = 40.0f;
inline constexpr float VORL_MIN_SPEED_NORMAL_MODE = 0.65f;
inline constexpr float VORL_MAX_SPEED_NORMAL_MODE = 2.5f;

// Experience needed to leave each level (index = level); -1 marks the top.
inline constexpr std::array<int, 22> XP_TABLE{0,  10, 17, 24, 31,  38,  45,  52,  59,  66,  73,
                                              80, 87, 94, 101, 108, 115, 122, 129, 136, -1, -1};
// Experience and points yielded by an object, indexed by its points value.
inline constexpr std::array<int, 21> POINTS_PER_SIZE_TABLE{0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                                           11, 12, 13, 14, 16, 18, 20, 23, 28, 30};

// Table lookups that stay inside the tables (out of range: the top marker, or 0 points).
int XpRequired(int level);
int PointsForObject(int points);

// The four factors of a power mode, applied to the normal-mode ends of size and speed.
struct PowerMultipliers {
    float minSize = 1, maxSize = 1, minSpeed = 1, maxSpeed = 1;
};

enum class StatsPath { Plain, Normal, Power, Weak };

struct LevelStats {
    int level = 1;
    float size = VORL_MIN_SIZE_NORMAL_MODE;
    float speed = VORL_MIN_SPEED_NORMAL_MODE;
    int swallowSize = 1;
    float ratio = 0;            // 0..1, passed to the crown and the skins
    bool keepPrevious = false;  // weak opponents keep size, speed and swallow size
};

int ClampLevel(int level);
// t of a level on the 1..20 scale.
float LevelT(int level);
LevelStats ComputeLevelStats(int level, StatsPath path, const PowerMultipliers& m = {});

// One experience gain. Returns the new level (at most one above) and the surplus;
// fill is the ring's fill after the gain.
struct XpStep {
    int level = 1;
    int xp = 0;
    float fill = 0;
    bool leveledUp = false;
};
XpStep ApplyXp(int level, int xp, int gained, int requiredXp, int requiredXpNextLevel);

// Points with the catch-up multiplier of a ranking position (leader and positions past
// the list get none).
int CatchUpPoints(int pts, int position, bool useCatchUp, const std::vector<float>& multipliers);

// Yaw that makes a vorl face the joystick input (x right, z up on the stick).
float HeadingFromInput(float x, float z);
// Factor on the user's speed by level when the speed modifier is on.
float SpeedModifier(int level, bool modifySpeed, float startModifier, float endModifier);

// A victim lies entirely inside the killer's disc.
bool IsInsideKiller(float killerSize, float victimSize, float distance);

}  // namespace VorlRules
