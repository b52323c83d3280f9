/*
 * Turns a fixed table of goals into achievement objects under one manager. AddAchievements creates
 * a child object per row, copies the row into its component and lists it in the manager's
 * references, so a new achievement needs only a new row. The daily check is separate and is
 * created at most once while its instance exists.
 */
#include "content/home/Achievements.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/home/AchievementManager.h"
#include "game/home/GenericVorlAchievement.h"
#include "game/home/PassiveDailyCheck.h"

namespace content::home {

using K = AchievementKeys;

// Several rows may share a counter: K::Games serves the goals of 10, 100 and 500 games, each with
// its own skin. The skin id also names the object, so it should stay unique.
const std::vector<AchievementRow>& AchievementRows() {
    // Per-match counters keep a best score; persistent ones show their progress.
    static const std::vector<AchievementRow> rows = {
        {13, K::Games, 10, "Play {X} games", true, false},
        {14, K::Score, 3000, "TXT_ACH_SCORE", false, true},
        {15, K::EatPeople, 300, "TXT_ACH_EAT_PEOPLE", false, true},
        {16, K::Kills, 5, "TXT_ACH_KILLS", false, true},
        {17, K::FirstPlace, 1, "TXT_ACH_FIRST_PLACE", false, false},
        {18, K::MaxSize, 3, "TXT_ACH_MAX_SIZE", true, false},
        {19, K::EatCar, 120, "TXT_ACH_EAT_CAR", false, true},
        {20, K::DaysPlayed, 7, "TXT_ACH_DAYS", true, false},
        {21, K::Zoo, 10, "TXT_ACH_ZOO", true, false},
        {22, K::SkinUsed, 5, "TXT_ACH_SKIN_USED", true, false},
        {23, K::EatBuilding, 50, "TXT_ACH_EAT_BUILDING", false, true},
        {24, K::Games, 100, "Play {X} games", true, false},
        {25, K::Games, 500, "Play {X} games", true, false},
    };
    return rows;
}

AchievementManager* AddAchievements(engine::Transform* parent) {
    // Every field is filled before the achievements wake and start listening.
    engine::World::Batch batch;
    engine::GameObject* root = engine::GameObject::Create("AchievementManager", parent);
    auto* manager = root->AddComponent<AchievementManager>();
    for (const AchievementRow& row : AchievementRows()) {
        engine::GameObject* go = engine::GameObject::Create("Achievement_Skin" + std::to_string(row.skin), root->transform());
        auto* a = go->AddComponent<GenericVorlAchievement>();
        a->unlockableSkinId = row.skin;
        a->description = row.description;
        a->objective = row.objective;
        a->hasProgression = row.hasProgression;
        a->hasBestScore = row.hasBestScore;
        // Both fields take the same key, so the counter an achievement uses is also the one that
        // holds its current state.
        a->keysToUse = {row.key};
        a->CurrentStateKey = row.key;
        manager->references.achievements.emplace_back(a);
    }
    // The batch is still open here and closes as the function returns.
    return manager;
}

void AddPassiveDailyCheck() {
    // Makes a repeated call harmless: the existing instance is kept and no second object is
    // created.
    if (PassiveDailyCheck::Instance) return;
    engine::GameObject::Create("PassiveDailyCheck")->AddComponent<PassiveDailyCheck>();
}

}  // namespace content::home
