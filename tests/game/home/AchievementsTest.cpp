// Achievements: the counters and their listeners, the rank-to-games migration, best
// scores, validation and the skin it unlocks, the currency variant, the daily check and
// the stored dates.
#include <functional>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/core/DateTime.h"
#include "engine/core/World.h"
#include "engine/text/Localization.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/home/AchievementManager.h"
#include "game/home/GenericVorlAchievement.h"
#include "game/home/PassiveDailyCheck.h"
#include "game/home/SkinManager.h"
#include "game/home/StoredDate.h"

using engine::DateTime;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using K = AchievementKeys;

namespace {

// Counts the unlock banners asked for while it is the skin banner.
struct Banners : Links::ISkinBanner {
    // Skin indexes in the order of the requests, so a repeated banner shows up as a repeated
    // entry.
    std::vector<int> skins;
    // The link holds a function that returns this object, so the destructor has to reset it before
    // the object is gone.
    Banners() { Links::SkinBanner.Set([this] { return this; }); }
    ~Banners() override { Links::SkinBanner.Reset(); }
    void ShowUnlockNotification(const SkinParameters& s) override { skins.push_back(s.skinIndex); }
    void ShowAnimalNotification(const std::string&, float) override {}
};

// An achievement that writes down each check it gets.
class Probe : public Achievement {
public:
    // Not owned. It stays null until the test sets it, and a check before that records nothing.
    std::vector<std::string>* log = nullptr;
    // A check asks for the current state, which makes this a place to record it. Returning 0 keeps
    // the probe below its objective, so it never validates and keeps being checked.
    int GetRealCurrentState() override {
        if (log) log->push_back(gameObject()->name());
        return 0;
    }
};

// A fixed UTC time that serves as the current time in these tests. With 20:00, 25 hours back is
// 19:00 on the day before.
const DateTime NOW = *DateTime::FromDate(2026, 12, 27, 20, 0, 0, 0, engine::DateTimeKind::Utc);

}  // namespace

class AchievementsTest : public HomeTest {
protected:
    AchievementManager* manager = nullptr;

    void BeforeEach() override {
        HomeTest::BeforeEach();
        // The clock is fixed before the manager exists, so nothing the manager does reads the real
        // time.
        DateTime::SetUtcNowOverride(NOW);
        manager = GameObject::Create("AchievementManager")->AddComponent<AchievementManager>();
    }
    void AfterEach() override {
        // The clock override and the links are global, so both are cleared before the base fixture
        // is taken down.
        DateTime::SetUtcNowOverride(std::nullopt);
        Links::ResetAll();
        HomeTest::AfterEach();
    }

    GenericVorlAchievement* Make(K key, int objective, int skin, bool best = false, const std::string& name = "A") {
        // The batch lasts until the function returns, so the achievement wakes with its fields
        // filled in and already in the manager's list. Key migration, the id and listening all
        // depend on those fields, and the caller gets the achievement after they are settled.
        engine::World::Batch batch;  // authored fields first, as a scene builds them
        auto* a = GameObject::Create(name)->AddComponent<GenericVorlAchievement>();
        a->keysToUse = {key};
        a->CurrentStateKey = key;
        a->objective = objective;
        a->unlockableSkinId = skin;
        a->hasBestScore = best;
        a->description = "TXT_ACH_TEST";
        manager->references.achievements.emplace_back(a);
        return a;
    }

    // 13 starting skins and four unlockable ones.
    SkinManager* Catalogue() {
        auto* m = GameObject::Create("Skins")->AddComponent<SkinManager>();
        // Indexes 0 to 16 inclusive make 17 skins: 0 to 12 are the starting ones and 13 to 16 can
        // be unlocked.
        for (int i = 0; i <= 16; ++i) {
            auto s = std::make_shared<SkinParameters>();
            s->skinIndex = i;
            s->isDefaultSkin = i == 0;
            m->Skins.push_back(s);
        }
        return m;
    }
};

TEST_F(AchievementsTest, RankObjectivesBecomeGamesAndTheIdFollows) {
    struct Case {
        K key;
        int objective;
        K keyAfter;
        int objectiveAfter;
    };
    // Rank objectives map to fixed game counts: 3 becomes 10, 6 becomes 25, and both 7 and 0
    // become 50. The last two rows show that the key decides, not the number: an objective of 6 on
    // Games or Score is left alone.
    const Case cases[] = {
        {K::Rank, 3, K::Games, 10},   {K::Rank, 6, K::Games, 25},   {K::Rank, 7, K::Games, 50},
        {K::Rank, 12, K::Games, 100}, {K::Rank, 15, K::Games, 250}, {K::Rank, 17, K::Games, 500},
        {K::Rank, 0, K::Games, 50},   {K::Games, 6, K::Games, 6},   {K::Score, 6, K::Score, 6},
    };
    for (const Case& c : cases) {
        GenericVorlAchievement* a = Make(c.key, c.objective, 14);
        EXPECT_EQ(a->keysToUse.front(), c.keyAfter) << c.objective;
        EXPECT_EQ(a->CurrentStateKey, c.keyAfter) << c.objective;
        EXPECT_EQ(a->GetObjective(), c.objectiveAfter) << c.objective;
        // The id is the type name, the migrated objective and the skin, so rank 3 with skin 14
        // gives "GenericVorlAchievement1014". The keys for the validation date and the best score
        // are built from it, so a change to the migration table or to this format would orphan
        // what players have stored.
        EXPECT_EQ(a->AchievementId(), "GenericVorlAchievement" + std::to_string(c.objectiveAfter) + "14") << c.objective;
        EXPECT_EQ(a->ValidatedKey(), a->AchievementId() + "_v");
        EXPECT_EQ(a->BestKey(), a->AchievementId() + "_b");
        GameObject::DestroyImmediate(a->gameObject());
    }
    // Only a first key on the rank is turned into games.
    Achievement* second = nullptr;
    {
        engine::World::Batch batch;
        second = GameObject::Create("B")->AddComponent<Achievement>();
        second->keysToUse = {K::Score, K::Rank};
        second->objective = 6;
        second->unlockableSkinId = 15;
    }
    EXPECT_EQ(second->keysToUse, (std::vector<K>{K::Score, K::Rank}));
    // The prefix follows the concrete type, here "Achievement", followed by objective 6 and skin
    // 15.
    EXPECT_EQ(second->AchievementId(), "Achievement615");
}

TEST_F(AchievementsTest, GetDataReadsTheMatchValueOnceThereIsOneElseTheStoredValue) {
    EXPECT_EQ(manager->GetData(K::Score), 0) << "never written";
    PlayerPrefs::SetInt("Score", 7);
    PlayerPrefs::SetInt("EatAnything", 50);
    EXPECT_EQ(manager->GetData(K::Score), 7) << "before any capture: the stored value";
    manager->SetTemporaryData(K::Score, 120);  // a capture
    EXPECT_EQ(manager->GetData(K::Score), 120);
    // The stored 50 is not used as a starting point: the match counter goes from nothing to 1, and
    // from then on hides the stored value.
    manager->IncrementTemporaryData(K::EatAnything, 1);
    EXPECT_EQ(manager->GetData(K::EatAnything), 1) << "a match counter starts from nothing, not from the stored value";
    manager->IncrementTemporaryData(K::EatAnything, 2);
    EXPECT_EQ(manager->GetData(K::EatAnything), 3);
    // A key has one entry that is updated in place, so the two increments give 1 + 2 = 3.
    EXPECT_EQ(manager->TemporaryData(), (std::vector<std::pair<K, int>>{{K::Score, 120}, {K::EatAnything, 3}}));
    manager->DeleteTemporaryData(K::Score);
    // Deleting the match value uncovers the stored 7, and the reset below uncovers the stored 50.
    // Neither call touches the preferences.
    EXPECT_EQ(manager->GetData(K::Score), 7);
    manager->ResetTemporaryData();
    EXPECT_EQ(manager->GetData(K::EatAnything), 50);
    EXPECT_TRUE(manager->TemporaryData().empty());
    // The persistent side is the preference named after the key.
    manager->IncrementPersistentData(K::Games, 2);
    manager->IncrementPersistentData(K::Games, 1);
    // The fallback of -1 tells a missing preference from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("Games", -1), 3);
    manager->DeletePersistentData(K::Games);
    EXPECT_FALSE(PlayerPrefs::HasKey("Games"));
}

TEST_F(AchievementsTest, ListenersOfAKeyCheckInTheOrderTheyStartedListening) {
    std::vector<std::string> log;
    std::vector<Probe*> probes;
    for (const char* name : {"first", "second", "third"}) {
        // The batch ends with each pass of the loop, so a probe wakes and starts listening before
        // the next one is created. That is what fixes the order.
        engine::World::Batch batch;
        auto* p = GameObject::Create(name)->AddComponent<Probe>();
        p->keysToUse = {K::Kills};
        p->objective = 5;
        p->log = &log;
        probes.push_back(p);
    }
    manager->SetTemporaryData(K::Kills, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    log.clear();
    // Disabling takes the probe off the list and enabling adds it at the end; it does not get its
    // old place back.
    probes[0]->set_enabled(false);
    probes[0]->set_enabled(true);  // listens again, now last
    manager->IncrementTemporaryData(K::Kills, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "first"}));
    log.clear();
    // Deactivating the object stops the listening just as disabling the component does. The write
    // that follows shows that persistent changes notify the same listeners as match changes.
    probes[1]->gameObject()->SetActive(false);
    manager->SetPersistentData(K::Kills, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"third", "first"}));
    log.clear();
    manager->SetTemporaryData(K::Score, 1);
    manager->DeleteTemporaryData(K::Kills);
    manager->ResetTemporaryData();
    EXPECT_TRUE(log.empty()) << "other keys, deletes and resets notify nobody";
}

TEST_F(AchievementsTest, TheBestIsWrittenOnlyWhenItGrowsAndSavedAfterTheFrame) {
    // The objective of 1000 is far above the scores used, so the best can grow to 55 without
    // validation getting in the way.
    GenericVorlAchievement* a = Make(K::Score, 1000, 14, true);
    struct Step {
        int score;
        int best;
        bool written;
    };
    // Starting with no best, 40 is written, an equal 40 and a lower 30 are not, 55 is, and a fall
    // to 0 leaves 55 in place.
    const Step steps[] = {{40, 40, true}, {40, 40, false}, {30, 40, false}, {55, 55, true}, {0, 55, false}};
    for (const Step& s : steps) {
        manager->SetTemporaryData(K::Score, s.score);
        EXPECT_EQ(a->GetBest(), s.best) << s.score;
        EXPECT_EQ(PlayerPrefs::GetInt(a->BestKey(), -1), s.best) << s.score;
        // The manager is dirty only after a step that wrote a new best; setting the match score
        // does not need a save by itself. The preference can be read at once, while the save waits
        // for the frame.
        EXPECT_EQ(manager->IsDirty(), s.written) << s.score;
        Frames(1);
        EXPECT_FALSE(manager->IsDirty()) << "saved after the frame";
    }
    // The saved best is there for the next run.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt(a->BestKey(), -1), 55);
    EXPECT_FALSE(a->IsValidated());
}

// Outside the currency variant every skin counts as unlocked, so only validation shows;
// in it no achievement listens. A skin can be locked for an achievement that listens only
// when the variant comes on after it started (a later tuning record).
TEST_F(AchievementsTest, ReachingTheObjectiveValidatesOnceAndUnlocksTheSkin) {
    SkinManager* skins = Catalogue();
    Banners banners;
    // Both achievements listen to Games, this one first. Its objective is 3 and the other's is 2,
    // so adding 2 games validates only the other.
    GenericVorlAchievement* a = Make(K::Games, 3, 14);
    GenericVorlAchievement* other = Make(K::Games, 2, 15);
    manager->IncrementPersistentData(K::Games, 2);
    EXPECT_TRUE(other->IsValidated());
    EXPECT_FALSE(a->IsValidated());
    EXPECT_TRUE(banners.skins.empty()) << "skin 15 was unlocked already: no banner";
    // Turning the variant on now locks the unlockable skins while both achievements go on
    // listening. Turned on before they were made, it would have kept them from listening at all.
    UseCurrency("1000,2000");
    ASSERT_FALSE(PlayerData::Instance()->IsSkinUnlocked(14));
    // The first pass takes the count to 3 and does the work: skin 14 is validated and unlocked,
    // then 15 is unlocked on its earlier validation. The passes for 4 and 5 must not ask for
    // another banner.
    for (int games = 3; games <= 5; ++games) {
        manager->IncrementPersistentData(K::Games, 1);
        EXPECT_TRUE(a->IsValidated()) << games;
        EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(14)) << games;
    }
    EXPECT_EQ(banners.skins, (std::vector<int>{14, 15})) << "one unlock each; 15's validation stood while it was locked";
    // The counter stands at 5, but a validated achievement reports its objective instead.
    EXPECT_EQ(a->GetCurrentState(), 3) << "validated: the objective";
    // The date is stored without a time of day, so only its date part is compared with the fixed
    // clock.
    const auto date = StoredDate::Parse(PlayerPrefs::GetString(a->ValidatedKey()));
    ASSERT_TRUE(date) << PlayerPrefs::GetString(a->ValidatedKey());
    EXPECT_EQ(PlayerPrefs::GetString(a->ValidatedKey()), "2026-12-27");
    EXPECT_EQ(date->Date(), NOW.Date());

    // The cheat locks every skin; the next change of the key unlocks it again, with its banner.
    skins->LockAllSkins();
    ASSERT_FALSE(PlayerData::Instance()->IsSkinUnlocked(14));
    // No achievement here listens to Score, so the write starts no check and the skin stays
    // locked.
    manager->SetPersistentData(K::Score, 1);  // not its key: nothing
    EXPECT_FALSE(PlayerData::Instance()->IsSkinUnlocked(14));
    manager->IncrementPersistentData(K::Games, 1);
    EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(14));
    // The two skins come back in listening order, which adds 14 and 15 a second time. Locking the
    // skins did not remove the stored validation date.
    EXPECT_EQ(banners.skins, (std::vector<int>{14, 15, 14, 15}));
    EXPECT_EQ(PlayerPrefs::GetString(a->ValidatedKey()), "2026-12-27");
}

TEST_F(AchievementsTest, ACounterThatAlreadyMeetsTheObjectiveWaitsForItsNextChange) {
    Catalogue();
    // Written straight to the preferences, past the manager, so no listener hears of it.
    PlayerPrefs::SetInt("Zoo", 12);
    GenericVorlAchievement* a = Make(K::Zoo, 10, 15);
    Frames(2);
    EXPECT_FALSE(a->IsValidated());
    // Not validated yet, so the real count of 12 is reported even though it is above the objective
    // of 10.
    EXPECT_EQ(a->GetCurrentState(), 12);
    // Writing the same 12 again is enough: listeners are notified of a write, whether or not the
    // value differs.
    manager->SetPersistentData(K::Zoo, 12);
    EXPECT_TRUE(a->IsValidated());
}

TEST_F(AchievementsTest, TheCurrencyVariantValidatesNothingWhileGamesGrow) {
    Catalogue();
    // The variant has to be on before the achievement is made, because that is when it would start
    // listening.
    UseCurrency("100,300");
    GenericVorlAchievement* a = Make(K::Games, 2, 13);
    for (int i = 0; i < 4; ++i) manager->IncrementPersistentData(K::Games, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Games", 0), 4) << "the counter is still written";
    // Four games are twice the objective of 2, so it is the missing listener that prevents
    // validation.
    EXPECT_FALSE(a->IsValidated());
    EXPECT_FALSE(PlayerPrefs::HasKey(a->ValidatedKey()));
    EXPECT_FALSE(PlayerData::Instance()->IsSkinUnlocked(13));
}

TEST_F(AchievementsTest, AStoredValidationDateThatIsNotADateCountsAsAbsent) {
    struct Case {
        const char* stored;  // nullptr: no key
        bool validated;
        bool logged;
    };
    // A missing key is silent, while an empty string counts as stored but unreadable and logs a
    // warning. The slashed date is accepted; the one with dots and the day first is not.
    const Case cases[] = {
        {nullptr, false, false},
        {"2026-12-01", true, false},
        {"2026-12-01T08:30:00.0000000Z", true, false},
        {"12/01/2026", true, false},  // the invariant short date of older builds
        {"", false, true},
        {"31.12.2026", false, true},
        {"not a date", false, true},
    };
    Catalogue();
    PlayerData::Instance()->SetSkinUnlocked(16);
    for (const Case& c : cases) {
        // This is the id Make produces for objective 5 and skin 16, followed by the validation
        // suffix. It must change along with those arguments, or the stored text would not be read.
        const std::string key = "GenericVorlAchievement516_v";
        PlayerPrefs::DeleteKey(key);
        if (c.stored) PlayerPrefs::SetString(key, c.stored);
        // Capturing starts before the achievement is made, so a warning counts whether it is
        // raised on waking or on the first read.
        LogCapture capture;
        GenericVorlAchievement* a = Make(K::Kills, 5, 16);
        EXPECT_EQ(a->IsValidated(), c.validated) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.logged ? 1 : 0) << (c.stored ? c.stored : "absent");
        // Reaching the objective again writes a readable date over an unreadable one.
        manager->SetTemporaryData(K::Kills, 5);
        EXPECT_TRUE(StoredDate::Parse(PlayerPrefs::GetString(key))) << (c.stored ? c.stored : "absent");
        // The cases share one id and one key, so this achievement must stop listening before the
        // next case notifies Kills. The counter itself stays at 5 between cases, which does no
        // harm because waking does not check it.
        GameObject::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AchievementsTest, DescriptionsFormatTheObjectiveWithASpaceBeforeTheLastThreeDigits) {
    struct Case {
        int objective;
        const char* text;
    };
    // There is a single space, before the last three digits, and no further grouping: 1234567
    // gives "1234 567". With fewer than four digits the space comes first, so 25 gives " 25".
    const Case cases[] = {{25, " 25"}, {1000, "1 000"}, {25000, "25 000"}, {1234567, "1234 567"}};
    for (const Case& c : cases) EXPECT_EQ(GenericVorlAchievement::FormatObjective(c.objective), c.text) << c.objective;

    engine::Localization::LoadText(R"({"TXT_ACH_TEST": "Score {X} points, {X}!"})", "English");
    engine::Localization::LoadText(R"({"TXT_ACH_TEST": "{X}ポイント"})", "Japanese");
    engine::Localization::SetLanguage("English");
    // Both placeholders are replaced, not just the first.
    EXPECT_EQ(Make(K::Score, 25000, 14)->GetDescription(), "Score 25 000 points, 25 000!");
    // An achievement on Games uses its own wording and ignores the description key, unlike the one
    // on Score above.
    EXPECT_EQ(Make(K::Games, 1000, 15)->GetDescription(), "Play 1 000 games");
    // Rank 3 has become 10 games, and " 10" brings its leading space along, which is why there are
    // two spaces after "Play".
    EXPECT_EQ(Make(K::Rank, 3, 16)->GetDescription(), "Play  10 games") << "migrated to the games";
    engine::Localization::SetLanguage("Japanese");
    EXPECT_EQ(Make(K::Games, 25, 13)->GetDescription(), " 25 回ゲームをプレイする");
    EXPECT_EQ(Make(K::Score, 1000, 13)->GetDescription(), "1 000ポイント");
    // The base kind puts the objective in as plain digits.
    Achievement* plain = nullptr;
    {
        // The inner block ends the batch, so the achievement has woken before its description is
        // read.
        engine::World::Batch batch;
        plain = GameObject::Create("Plain")->AddComponent<Achievement>();
        plain->keysToUse = {K::Games};
        plain->objective = 25000;
        plain->description = "Play {X} games";
    }
    EXPECT_EQ(plain->GetDescription(), "Play 25000 games");
    // The texts are global, so they are removed before another test runs.
    engine::Localization::Clear();
}

TEST_F(AchievementsTest, TheSkinLookupFindsTheFirstAchievementOfTheSkin) {
    // Two achievements share skin 13, and the one added to the manager's list first wins. The
    // names are there to tell them apart.
    Make(K::Games, 10, 13, false, "first");
    Make(K::Kills, 5, 13, true, "second");
    Make(K::Score, 1000, 14, true);
    ASSERT_TRUE(manager->GetAchievementForSkin(13));
    EXPECT_EQ(manager->GetAchievementForSkin(13)->gameObject()->name(), "first");
    EXPECT_EQ(manager->GetAchievementForSkin(2), nullptr);
    // What the home's carousel and banner read through the link.
    manager->SetTemporaryData(K::Score, 300);
    auto view = Links::AchievementManager->GetAchievementForSkin(14);
    ASSERT_TRUE(view);
    // Setting the score to 300 also ran the achievement's check, so the best and the current state
    // agree here. A lower score afterwards would bring down only the current state.
    EXPECT_TRUE(view->hasBestScore);
    EXPECT_EQ(view->best, 300);
    EXPECT_EQ(view->currentState, 300);
    EXPECT_EQ(view->objective, 1000);
    EXPECT_FALSE(Links::AchievementManager->GetAchievementForSkin(2));
}

TEST_F(AchievementsTest, AnAchievementWithoutKeysIsReportedAndListensToNothing) {
    LogCapture capture;
    GenericVorlAchievement* a = nullptr;
    {
        engine::World::Batch batch;
        a = GameObject::Create("Empty")->AddComponent<GenericVorlAchievement>();
        a->objective = 1;
        a->unlockableSkinId = 13;
    }
    // The error is raised as the batch ends and the achievement wakes, so the capture has to start
    // before the block.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // 5 is above the objective of 1, so the achievement would validate if it were listening to
    // this key.
    manager->SetTemporaryData(K::Example, 5);
    EXPECT_FALSE(a->IsValidated());
}

TEST_F(AchievementsTest, WithoutAManagerPersistentCountersAreStillKept) {
    GameObject::DestroyImmediate(manager->gameObject());
    // Sets the link up with no manager alive, so the calls below go through the fallback. It still
    // reads and writes the preferences but drops the match score of 40.
    AchievementManager::Link();
    Links::AchievementManager->IncrementPersistentData(K::DaysPlayed, 1);
    Links::AchievementManager->IncrementPersistentData(K::DaysPlayed, 1);
    Links::AchievementManager->SetTemporaryData(K::Score, 40);
    EXPECT_EQ(PlayerPrefs::GetInt("DaysPlayed", 0), 2);
    EXPECT_EQ(Links::AchievementManager->GetData(K::DaysPlayed), 2);
    EXPECT_EQ(Links::AchievementManager->GetData(K::Score), 0) << "no match counters without a manager";
}

TEST_F(AchievementsTest, TheDailyCheckAddsADayAfterMoreThanADayAway) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        int daysAdded;
        bool logged;
    };
    // A day is added only when strictly more than 24 hours have passed: 25 hours counts, exactly
    // 24 does not. A time without a zone is read as UTC, so 19:00 on the 26th is 25 hours before
    // the fixed clock. With no stored time there is nothing to compare, and unreadable text adds
    // no day but logs a warning.
    const Case cases[] = {
        {"never checked", std::nullopt, 0, false},
        {"23 h ago", NOW.AddHours(-23).ToIso8601(), 0, false},
        {"25 h ago", NOW.AddHours(-25).ToIso8601(), 1, false},
        {"25 h ago, no zone", "2026-12-26T19:00:00", 1, false},
        {"exactly a day", NOW.AddHours(-24).ToIso8601(), 0, false},
        {"25 h ago, invariant text", "12/26/2026 19:00:00", 1, false},
        {"unreadable", std::string("yesterday-ish"), 0, true},
    };
    for (const Case& c : cases) {
        // Starting from 4 rather than 0 shows that a day is added to the count and that the count
        // is not restarted.
        PlayerPrefs::SetInt("DaysPlayed", 4);
        PlayerPrefs::DeleteKey(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTION);
        if (c.stored) PlayerPrefs::SetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTION, *c.stored);
        LogCapture capture;
        auto* check = GameObject::Create("Daily")->AddComponent<PassiveDailyCheck>();
        // Called directly, with no frame run, so the component's own delayed check cannot add a
        // second result.
        check->CheckDailyReward();
        EXPECT_EQ(PlayerPrefs::GetInt("DaysPlayed", 0), 4 + c.daysAdded) << c.what;
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.logged ? 1 : 0) << c.what;
        // This holds for the missing and the unreadable time as well, so the next check has a
        // valid time to start from.
        EXPECT_EQ(check->GetLastTime(), NOW) << c.what << ": the stored time becomes now";
        EXPECT_EQ(PlayerPrefs::GetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTION), "2026-12-27T20:00:00.0000000Z");
        GameObject::DestroyImmediate(check->gameObject());
    }
}

TEST_F(AchievementsTest, TheDailyCheckRunsTwoFramesInOnFocusAndResumeAndStoresTheTimeAtQuit) {
    PlayerPrefs::SetString(PassiveDailyCheck::PLAYER_PREFS_LAST_CONNECTION, NOW.AddDays(-3).ToIso8601());
    auto* check = GameObject::Create("Daily")->AddComponent<PassiveDailyCheck>();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("DaysPlayed", 0), 0);
    Frames(1);
    // Three days away add one day, not three: a check adds at most one.
    EXPECT_EQ(PlayerPrefs::GetInt("DaysPlayed", 0), 1) << "checked at the end of the second frame";
    struct Step {
        double hoursLater;
        std::function<void()> event;
        int days;
    };
    // Hours count from the fixed clock, not from the step before. The check at 25 is more than a
    // day after the first, and the one at 50 is 25 hours after that. Pausing at 76 adds nothing
    // although 26 hours have passed. If no time were stored at 76, the focus at 77 would be 27
    // hours after the last check and would add a fourth day.
    const Step steps[] = {
        {25, [&] { check->OnApplicationFocus(true); }, 2},
        {50, [&] { check->OnApplicationFocus(false); }, 2},  // losing focus checks nothing
        {50, [&] { check->OnApplicationPause(false); }, 3},  // resumed: more than a day since the last check
        {76, [&] { check->OnApplicationPause(true); }, 3},
        {76, [&] { check->OnApplicationQuit(); }, 3},        // quit stores the time...
        {77, [&] { check->OnApplicationFocus(true); }, 3},   // ...so an hour later adds nothing
    };
    for (const Step& s : steps) {
        // The clock has to move before the event, because the handler compares the stored time
        // with the current one.
        DateTime::SetUtcNowOverride(NOW.AddHours(s.hoursLater));
        s.event();
        EXPECT_EQ(PlayerPrefs::GetInt("DaysPlayed", 0), s.days) << s.hoursLater;
    }
}
