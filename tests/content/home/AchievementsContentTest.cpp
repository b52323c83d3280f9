// The shipped achievements: one per unlockable skin, on counters the game feeds, with ids
// that stay unique (stored keys are named after them) and descriptions in every language.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/BuildList.h"
#include "content/home/Achievements.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/text/Localization.h"
#include "game/home/AchievementManager.h"
#include "game/home/GenericVorlAchievement.h"
#include "tests/support/EngineTest.h"

using K = AchievementKeys;

// Checks the shipped achievement table against the skin catalogue, the list of counters and the
// localization files, without playing a match. Two tests build the manager through AddAchievements
// and walk its achievements, while the one on objectives reads the raw rows. The description test
// also loads the texts into the shared localization state, which it clears before and after.
class AchievementsContentTest : public EngineTest {};

TEST_F(AchievementsContentTest, EveryUnlockableSkinHasOneAchievementWithAnIdOfItsOwn) {
    AchievementManager* manager = content::home::AddAchievements();
    std::set<std::string> ids;
    std::set<int> skins;
    for (const auto& ref : manager->references.achievements) {
        ASSERT_TRUE(ref);
        const Achievement& a = *ref;
        EXPECT_TRUE(ids.insert(a.AchievementId()).second) << "two achievements share " << a.AchievementId();
        // The insert fails on a repeated skin, so two achievements can't unlock the same one.
        EXPECT_TRUE(skins.insert(a.unlockableSkinId).second) << a.unlockableSkinId;
        // Objective and skin are joined without a separator: objective 11 with skin 13 gives an id
        // ending in 1113, and so would objective 1 with skin 113. That is why uniqueness is
        // checked on the finished id.
        EXPECT_EQ(a.AchievementId(), "GenericVorlAchievement" + std::to_string(a.objective) +
                                         std::to_string(a.unlockableSkinId));
    }
    std::set<int> unlockable;
    for (const auto& s : content::skins::Catalogue())
        if (s->skinIndex >= 13) unlockable.insert(s->skinIndex);
    // Equality works both ways: it fails on an unlockable skin without an achievement and on an
    // achievement for a skin outside the set.
    EXPECT_EQ(skins, unlockable);
    EXPECT_EQ(manager->references.achievements.size(), content::home::AchievementRows().size());
}

TEST_F(AchievementsContentTest, ObjectivesUseFedCountersFromAFewMatchesToMany) {
    // A row that uses another counter fails until that counter is listed here.
    const std::set<K> fed = {K::DaysPlayed, K::Score, K::Games, K::SkinUsed, K::EatPeople, K::EatCar, K::EatBuilding,
                             K::EatCop, K::EatAnything, K::Kills, K::SerialKiller, K::MaxSize, K::Zoo, K::FirstPlace};
    std::set<int> games;
    for (const auto& row : content::home::AchievementRows()) {
        EXPECT_TRUE(fed.count(row.key)) << row.skin << " listens to a counter nothing feeds";
        EXPECT_GT(row.objective, 0) << row.skin;
        if (row.key == K::Games) games.insert(row.objective);
        // Stored counters show a progress bar; per-match ones keep a best.
        EXPECT_EQ(row.hasProgression, AchievementKeyNames::IsPersistent(row.key)) << row.skin;
        // A per-match objective of 1 is either met or not, so it has neither a progress bar nor a
        // best score.
        EXPECT_EQ(row.hasBestScore, !AchievementKeyNames::IsPersistent(row.key) && row.objective > 1) << row.skin;
    }
    // The set is sorted, so its two ends are the smallest and largest objective; reading them from
    // an empty set would be undefined.
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(*games.begin(), 10);
    EXPECT_EQ(*games.rbegin(), 500);
}

TEST_F(AchievementsContentTest, DescriptionsReadInEveryLanguage) {
    engine::Localization::Clear();
    ASSERT_TRUE(engine::Localization::LoadFolder(content::ContentDir() + "/localization"));
    AchievementManager* manager = content::home::AddAchievements();
    for (const char* language : {"English", "French", "Chinese", "Japanese"}) {
        engine::Localization::SetLanguage(language);
        for (const auto& ref : manager->references.achievements) {
            auto* a = dynamic_cast<GenericVorlAchievement*>(ref.get());
            ASSERT_TRUE(a);
            const std::string text = a->GetDescription();
            // A remaining "TXT_" means a key was shown in place of its text, and a remaining "{X}"
            // that the objective was not filled in.
            EXPECT_EQ(text.find("TXT_"), std::string::npos) << language << ": " << a->description;
            EXPECT_EQ(text.find("{X}"), std::string::npos) << language << ": " << text;
            // The number is looked for in its formatted form. An objective of 1 is exempt, so its
            // text may do without a number.
            if (a->GetObjective() > 1) {
                EXPECT_NE(text.find(GenericVorlAchievement::FormatObjective(a->GetObjective())), std::string::npos)
                    << language << ": " << text;
            }
        }
    }
    engine::Localization::Clear();
}
