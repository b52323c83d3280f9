/*
 * Checks the VorlRules functions with literal inputs and hand-worked results, so no world, manager
 * or frame loop is needed. Levels run from 1 to 20, and the expected size and speed lie on a
 * straight line between the two ends, with t = (level - 1) / 19. The power path moves both ends by
 * multipliers before interpolating. ApplyXp takes its requirements as arguments, so its cases
 * repeat values of the XP table, such as 10, 17 and 136.
 */
#include <gtest/gtest.h>

#include "game/match/VorlRules.h"

using namespace VorlRules;

TEST(VorlRules, TablesHoldTheirValues) {
    for (int level = 1; level <= 19; ++level) EXPECT_EQ(XP_TABLE[level], 7 * level + 3) << level;
    EXPECT_EQ(XP_TABLE[0], 0);
    // Level 20 is the top: -1 stands for no requirement, the same value the last two
    // ExperienceStep cases pass in.
    EXPECT_EQ(XP_TABLE[20], -1);
    EXPECT_EQ(XP_TABLE[21], -1);
    // Index is the object's size. Points equal the size up to 14, then grow faster: size 15 gives
    // 16 and size 20 gives 30.
    const std::array<int, 21> points{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 23, 28, 30};
    EXPECT_EQ(POINTS_PER_SIZE_TABLE, points);
    // Out-of-table lookups fall back instead of reading past the end.
    EXPECT_EQ(XpRequired(25), -1);
    EXPECT_EQ(XpRequired(-1), -1);
    EXPECT_EQ(PointsForObject(21), 0);
    EXPECT_EQ(PointsForObject(-3), 0);
}

struct LevelCase {
    int given;
    int level;
    float size;
    float speed;
    int swallow;
};

TEST(VorlRules, LevelToSizeSpeedAndSwallowSize) {
    const LevelCase cases[] = {
        {25, 20, 40.f, 2.5f, 20},
        {0, 1, 2.f, 0.65f, 1},
        {-7, 1, 2.f, 0.65f, 1},
        {1, 1, 2.f, 0.65f, 1},
        {10, 10, 2.f + 38.f * 9.f / 19.f, 0.65f + 1.85f * 9.f / 19.f, 10},
        {20, 20, 40.f, 2.5f, 20},
    };
    for (const auto& c : cases) {
        // Without multipliers both paths must agree, out-of-range levels included.
        for (StatsPath path : {StatsPath::Plain, StatsPath::Normal}) {
            const LevelStats s = ComputeLevelStats(c.given, path);
            EXPECT_EQ(s.level, c.level) << c.given;
            EXPECT_NEAR(s.size, c.size, 1e-4) << c.given;
            EXPECT_NEAR(s.speed, c.speed, 1e-4) << c.given;
            EXPECT_EQ(s.swallowSize, c.swallow) << c.given;
            EXPECT_FALSE(s.keepPrevious);
        }
    }
    const LevelStats ten = ComputeLevelStats(10, StatsPath::Plain);
    // Rounded literals for the interpolated row above: 2 + 38 * 9 / 19 = 20 and 0.65 + 1.85 * 9 /
    // 19 = 1.526.
    EXPECT_NEAR(ten.size, 20.0f, 0.01f);
    EXPECT_NEAR(ten.speed, 1.526f, 0.001f);
}

TEST(VorlRules, PowerModeSizesAndSwallowSizes) {
    // In order: size at level 1 (2 * 3 = 6), size at level 20 (40 * 1.2 = 48), speed at level 1
    // (0.65 * 1.1 = 0.715), speed at level 20 (2.5 * 1.2 = 3).
    const PowerMultipliers frenzy{3.f, 1.2f, 1.1f, 1.2f};
    const LevelStats one = ComputeLevelStats(1, StatsPath::Power, frenzy);
    EXPECT_FLOAT_EQ(one.size, 6.f);
    EXPECT_NEAR(one.speed, 0.715f, 1e-5);
    EXPECT_EQ(one.swallowSize, 9);  // round(6 * 1 / 0.65)
    // The ratio is measured against the normal range of 2 to 40: (6 - 2) / 38. At the top it is 46
    // / 38, above 1.
    EXPECT_NEAR(one.ratio, 4.f / 38.f, 1e-6);

    const LevelStats top = ComputeLevelStats(20, StatsPath::Power, frenzy);
    EXPECT_FLOAT_EQ(top.size, 48.f);
    EXPECT_FLOAT_EQ(top.speed, 3.f);
    EXPECT_EQ(top.swallowSize, 384);  // 48 * 20 / 2.5
    EXPECT_GT(top.ratio, 1.f);        // the crown and skins clamp it

    // The divisor is the normal speed at that level: level 10 -> round(size * 10 / 1.526).
    const LevelStats ten = ComputeLevelStats(10, StatsPath::Power, frenzy);
    const float t = 9.f / 19.f;
    const float size = 6.f + (48.f - 6.f) * t;
    // 25.89 * 10 / 1.526 = 169.65, which rounds to 170.
    EXPECT_EQ(ten.swallowSize, static_cast<int>(std::nearbyint(size * 10.f / (0.65f + 1.85f * t))));

    const LevelStats weak = ComputeLevelStats(7, StatsPath::Weak, frenzy);
    // Tells the caller to leave size, speed and swallow size alone; level and ratio stay
    // meaningful, the ratio here being (7 - 1) / 19.
    EXPECT_TRUE(weak.keepPrevious);
    EXPECT_EQ(weak.level, 7);
    EXPECT_NEAR(weak.ratio, 6.f / 19.f, 1e-6);
}

struct XpCase {
    int level, xp, gained, required, requiredNext;
    int wantLevel, wantXp;
    float wantFill;
    bool up;
};

TEST(VorlRules, ExperienceStep) {
    const XpCase cases[] = {
        {1, 0, 12, 10, 17, 2, 2, 2.f / 17.f, true},
        {1, 0, 40, 10, 17, 2, 30, 1.f, true},  // one level per call, the surplus stays
        {1, 0, 5, 10, 17, 1, 5, 0.5f, false},
        {1, 9, 1, 10, 17, 2, 0, 0.f, true},    // exactly the requirement
        {19, 0, 140, 136, -1, 20, 4, 1.f, true},
        {20, 4, 10, -1, -1, 20, 14, 1.f, false},
    };
    for (const auto& c : cases) {
        // First row: 12 - 10 leaves 2, shown as 2 / 17. In the second, 30 / 17 is clamped to a
        // full ring.
        const XpStep s = ApplyXp(c.level, c.xp, c.gained, c.required, c.requiredNext);
        EXPECT_EQ(s.level, c.wantLevel) << c.level << "+" << c.gained;
        EXPECT_EQ(s.xp, c.wantXp) << c.level << "+" << c.gained;
        EXPECT_NEAR(s.fill, c.wantFill, 1e-6) << c.level << "+" << c.gained;
        EXPECT_EQ(s.leveledUp, c.up) << c.level << "+" << c.gained;
    }
}

TEST(VorlRules, CatchUpPointsByPosition) {
    const std::vector<float> m{1.f, 1.5f};
    EXPECT_EQ(CatchUpPoints(10, 1, true, m), 15);
    EXPECT_EQ(CatchUpPoints(10, 0, true, m), 10);   // the leader gets none
    EXPECT_EQ(CatchUpPoints(10, 2, true, m), 10);   // past the list
    EXPECT_EQ(CatchUpPoints(10, 1, false, m), 10);  // switched off
    EXPECT_EQ(CatchUpPoints(10, -1, true, m), 10);
    EXPECT_EQ(CatchUpPoints(5, 1, true, {1.f, 1.5f}), 8);   // 7.5 -> 8 (even)
    // Rounding halves up would give 5 here, so this case pins rounding to even.
    EXPECT_EQ(CatchUpPoints(3, 1, true, {1.f, 1.5f}), 4);   // 4.5 -> 4 (even)
}

TEST(VorlRules, SpeedModifierByLevel) {
    EXPECT_FLOAT_EQ(SpeedModifier(10, true, 1.f, 2.f), 1.5f);
    // The modifier runs on level / 20, not on (level - 1) / 19, so level 1 already gets 1.05.
    EXPECT_FLOAT_EQ(SpeedModifier(1, true, 1.f, 2.f), 1.05f);
    EXPECT_FLOAT_EQ(SpeedModifier(20, true, 1.f, 2.f), 2.f);
    EXPECT_FLOAT_EQ(SpeedModifier(10, false, 1.f, 2.f), 1.f);
}

TEST(VorlRules, KillNeedsTheVictimInsideTheKiller) {
    // The limit is half the size difference: (20 - 10) / 2 = 5.
    EXPECT_TRUE(IsInsideKiller(20.f, 10.f, 5.0f));   // exactly at the limit
    EXPECT_FALSE(IsInsideKiller(20.f, 10.f, 5.01f));
    EXPECT_FALSE(IsInsideKiller(10.f, 10.f, 0.f));   // equal vorls never kill
    EXPECT_FALSE(IsInsideKiller(10.f, 20.f, 0.f));
}
