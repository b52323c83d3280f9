#pragma once
// The game's achievements: one per unlockable skin (ids 13 and up), on the counters the
// matches, the rank and the skin catalogue feed, from a few matches to many.
#include <vector>

#include "game/home/AchievementKeys.h"

namespace engine {
class Transform;
}
class AchievementManager;

namespace content::home {

struct AchievementRow {
    int skin;
    AchievementKeys key;
    int objective;
    const char* description;  // a "TXT_ACH_*" key; the games' text is built in
    bool hasProgression;
    bool hasBestScore;
};

const std::vector<AchievementRow>& AchievementRows();

// The manager with the achievements under it, for the home and every mode scene.
AchievementManager* AddAchievements(engine::Transform* parent = nullptr);

// The daily check, on an object kept for the run (the boot scene makes it once).
void AddPassiveDailyCheck();

}  // namespace content::home
