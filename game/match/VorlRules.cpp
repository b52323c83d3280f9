/*
 * Computes growth, scoring and kill tests from its arguments and the constant tables, without
 * keeping any state. XpRequired supplies the requirements that ApplyXp consumes, with -1 as the
 * shared marker for no further level. ComputeLevelStats clamps the level, turns it into a 0 to 1
 * position through LevelT and interpolates the stats of the chosen path from that.
 */
#include "game/match/VorlRules.h"

namespace VorlRules {

int XpRequired(int level) {
    if (level < 0 || level >= static_cast<int>(XP_TABLE.size())) return -1;
    return XP_TABLE[level];
}

int PointsForObject(int points) {
    if (points < 0 || points >= static_cast<int>(POINTS_PER_SIZE_TABLE.size())) return 0;
    return POINTS_PER_SIZE_TABLE[points];
}

int ClampLevel(int level) { return engine::Mathf::Clamp(level, VORL_LEVEL_MIN, VORL_LEVEL_MAX); }

// Level 1 gives 0, level 20 gives 1 and level 10 gives 9/19, about 0.47.
float LevelT(int level) {
    return static_cast<float>(ClampLevel(level) - VORL_LEVEL_MIN) / static_cast<float>(VORL_LEVEL_MAX - VORL_LEVEL_MIN);
}

LevelStats ComputeLevelStats(int level, StatsPath path, const PowerMultipliers& m) {
    using engine::Mathf::Lerp;
    LevelStats s;
    s.level = ClampLevel(level);
    const float t = LevelT(s.level);
    const float normalSpeed = Lerp(VORL_MIN_SPEED_NORMAL_MODE, VORL_MAX_SPEED_NORMAL_MODE, t);
    switch (path) {
        case StatsPath::Power: {
            // The multipliers scale the two ends before interpolation, so the effective factor
            // drifts from minSize to maxSize as the level rises.
            const float modeSize = Lerp(m.minSize * VORL_MIN_SIZE_NORMAL_MODE, m.maxSize * VORL_MAX_SIZE_NORMAL_MODE, t);
            s.size = modeSize;
            s.speed = Lerp(m.minSpeed * VORL_MIN_SPEED_NORMAL_MODE, m.maxSpeed * VORL_MAX_SPEED_NORMAL_MODE, t);
            // Divided by the normal speed at this level, not the normal size: that is the tuning.
            s.swallowSize = engine::Mathf::RoundToInt(modeSize * static_cast<float>(s.level) / normalSpeed);
            // Measured against the normal size range, so it can leave 0 to 1: a maxSize of 1.5 at
            // level 20 gives size 60 and ratio 58/38, about 1.53. VorlCrown::SetSize clamps it.
            s.ratio = (modeSize - VORL_MIN_SIZE_NORMAL_MODE) / (VORL_MAX_SIZE_NORMAL_MODE - VORL_MIN_SIZE_NORMAL_MODE);
            break;
        }
        case StatsPath::Weak:
            // Size, speed and swallowSize stay at the struct's defaults here, so a caller must
            // test keepPrevious before applying them.
            s.keepPrevious = true;
            s.ratio = t;
            break;
        case StatsPath::Plain:
        case StatsPath::Normal:
            s.size = Lerp(VORL_MIN_SIZE_NORMAL_MODE, VORL_MAX_SIZE_NORMAL_MODE, t);
            s.speed = normalSpeed;
            s.swallowSize = s.level;
            s.ratio = t;
            break;
    }
    return s;
}

// Level 3 with 20 experience, a gain of 10 and requirements 24 and 31 gives level 4, 6 left over
// and a fill of 6/31. One call raises at most one level; a larger surplus stays in xp for the next
// gain.
XpStep ApplyXp(int level, int xp, int gained, int requiredXp, int requiredXpNextLevel) {
    XpStep r;
    r.level = level;
    r.xp = xp + gained;
    // At the top marker experience still accumulates, but the ring stays full and no level-up is
    // reported.
    if (requiredXp == -1) {
        r.fill = 1;
        return r;
    }
    if (requiredXp <= 0) {
        // A table entry of 0 or below other than the top marker cannot be met sensibly:
        // treat it as met once, like any other requirement.
        requiredXp = 0;
    }
    if (r.xp < requiredXp) {
        r.fill = engine::Mathf::Clamp01(static_cast<float>(r.xp) / static_cast<float>(requiredXp));
        return r;
    }
    r.level = ClampLevel(level + 1);
    r.leveledUp = true;
    r.xp -= requiredXp;
    // Without a positive next requirement there is nothing to divide by, so the ring shows full.
    if (requiredXpNextLevel == -1 || requiredXpNextLevel <= 0)
        r.fill = 1;
    else
        r.fill = engine::Mathf::Clamp01(static_cast<float>(r.xp) / static_cast<float>(requiredXpNextLevel));
    return r;
}

int CatchUpPoints(int pts, int position, bool useCatchUp, const std::vector<float>& multipliers) {
    // Position 0 is the leader, who gets the plain points. With a multiplier of 1.5 at position 2,
    // 10 points become 15.
    if (useCatchUp && position > 0 && position < static_cast<int>(multipliers.size()))
        return engine::Mathf::RoundToInt(multipliers[position] * static_cast<float>(pts));
    return pts;
}

float SpeedModifier(int level, bool modifySpeed, float startModifier, float endModifier) {
    if (!modifySpeed) return 1.f;
    // Divides by 20 instead of using LevelT, so level 1 already sits at 0.05. With modifiers 1 and
    // 2, level 10 gives 1.5.
    return engine::Mathf::Lerp(startModifier, endModifier, static_cast<float>(level) / 20.f);
}

bool IsInsideKiller(float killerSize, float victimSize, float distance) {
    // Equal sizes fail, so two vorls can never both qualify as killer of the other. For sizes 10
    // and 4 the centres must be within 3 units.
    if (!(victimSize < killerSize)) return false;
    return distance <= killerSize * 0.5f - victimSize * 0.5f;
}

}  // namespace VorlRules
