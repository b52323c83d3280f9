// The skin catalogue: unlocks by achievement and by the currency variant's prices.
#include "HomeFixture.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/App.h"
#include "game/home/AchievementKeys.h"
#include "game/home/SkinManager.h"

using engine::GameObject;

namespace {

// Counts the unlock banners while it is the skin banner.
struct Banners : Links::ISkinBanner {
    // The count belongs to the test and is held by reference, so it must be declared before this
    // object and outlive it.
    int& count;
    // The link keeps a function that returns this very object, so the object registers itself on
    // construction and has to stay where it is until its destructor clears the link.
    explicit Banners(int& n) : count(n) { Links::SkinBanner.Set([this] { return this; }); }
    ~Banners() override { Links::SkinBanner.Reset(); }
    void ShowUnlockNotification(const SkinParameters&) override { ++count; }
    void ShowAnimalNotification(const std::string&, float) override {}
};

// Hands the achievement counters written to `write` while it is the achievement service.
struct Counters : Links::IAchievementManager {
    std::function<void(const std::string&, int)> write;
    explicit Counters(std::function<void(const std::string&, int)> w) : write(std::move(w)) {
        Links::AchievementManager.Set([this] { return this; });
    }
    ~Counters() override { Links::AchievementManager.Reset(); }
    void SetPersistentData(AchievementKeys key, int v) override {
        // The key is turned into its name, so the tests can compare plain text.
        write(std::string(AchievementKeyNames::Name(key)), v);
    }
};

// 13 starting skins (0..12, the first marked default) and four unlockable ones.
SkinManager* MakeCatalogue() {
    // Making the catalogue unlocks nothing by price yet. That happens when it starts on the next
    // frame, so a test can still change the totals or unlock a skin in between.
    auto* m = engine::GameObject::Create("Skins")->AddComponent<SkinManager>();
    for (int i = 0; i <= 16; ++i) {
        auto s = std::make_shared<SkinParameters>();
        s->skinIndex = i;
        s->isDefaultSkin = i == 0;
        s->skinTemplate.name = "Skin_" + std::to_string(i);
        m->Skins.push_back(s);
    }
    return m;
}

}  // namespace

class SkinManagerTest : public HomeTest {};

TEST_F(SkinManagerTest, StartUnlocksEverySkinWhosePriceTheTotalStrictlyPassed) {
    struct Case {
        const char* prices;
        double total;
        int unlocked;  // skins unlocked at start, from 13 on
        double current, previous;
    };
    // At 300 with prices 100,300,600, skin 13 goes for 100, then 300 < 300 fails and the walk
    // stops at index 1, with 300 as the current price and 100 as the previous. At 10000 the three
    // prices pass, the fourth slot falls back to 100 and passes too, so four skins open.
    const Case cases[] = {
        {"100,300,600", 300, 1, 300, 100},      // 300 < 300 fails
        {"100,300,600", 301, 2, 600, 300},
        {"100,300,600", 100, 0, 100, 0},        // strictly above only
        {"100,300,600", 10000, 4, 100, 0},      // past the list: 100, and nothing at index 3
        {"", 150, 4, 100, 0},                   // empty list: every price is 100
        {"", 99, 0, 100, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        UseCurrency(c.prices);
        PlayerData::Instance()->SetTotalMass(c.total);
        SkinManager* m = MakeCatalogue();
        Frames(1);
        int unlocked = 0;
        // The count begins at 13 because the skins before it are unlocked from the beginning and
        // would hide a wrong result.
        for (int i = 13; i <= 16; ++i) unlocked += PlayerData::Instance()->IsSkinUnlocked(i) ? 1 : 0;
        EXPECT_EQ(unlocked, c.unlocked) << c.prices << " / " << c.total;
        EXPECT_EQ(SkinManager::CurrentUnlockedIndex(), c.unlocked) << c.prices << " / " << c.total;
        // With four unlocked no skin is left, so there is no next price worth checking.
        if (c.unlocked < 4) {
            EXPECT_DOUBLE_EQ(m->CurrentSkinPrice(), c.current) << c.prices << " / " << c.total;
            ASSERT_TRUE(m->GetNextSkin());
            EXPECT_EQ(m->GetNextSkin()->skinIndex, 13 + c.unlocked);
        } else {
            EXPECT_EQ(m->GetNextSkin(), nullptr);
        }
        if (c.unlocked < 3) {
            EXPECT_DOUBLE_EQ(m->PreviousSkinPrice(), c.previous) << c.prices << " / " << c.total;
        }
    }
}

TEST_F(SkinManagerTest, SkinUnlockedByAnAchievementGivesItsPriceSlotToTheNext) {
    UseCurrency("100,300,600");
    PlayerData::Instance()->SetTotalMass(150);
    SkinManager* m = MakeCatalogue();
    int banners = 0;
    std::string loggedName, loggedKey;
    int loggedAmount = 0;
    Banners banner(banners);
    Links::LogBuySkin.Set([&](const std::string& name, const std::string& key, int amount) {
        loggedName = name;
        loggedKey = key;
        loggedAmount = amount;
    });
    // This runs before the catalogue has started. Skin 13 opens without using up a price, so the
    // slot of 100 passes to skin 14; had the index moved on, 14 would cost 300 and a total of 150
    // would not open it.
    m->UnlockSkinWithAchievement(13, "Kills", 50);
    EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(13));
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(loggedName, "Skin_13");
    EXPECT_EQ(loggedKey, "Kills");
    EXPECT_EQ(loggedAmount, 50);

    Frames(1);  // the catalogue starts: 100 < 150 unlocks the next locked skin, 14
    EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(14));
    EXPECT_FALSE(PlayerData::Instance()->IsSkinUnlocked(15));
    EXPECT_EQ(m->GetNextSkin()->skinIndex, 15);
    EXPECT_DOUBLE_EQ(m->CurrentSkinPrice(), 300);

    // Already unlocked: no banner, no event.
    m->UnlockSkinWithAchievement(13, "Kills", 50);
    // Skin 3 is one of the starting skins, so it takes the same quiet path as a skin won earlier.
    m->UnlockSkinWithAchievement(3, "Games", 10);
    EXPECT_EQ(banners, 1);
    // The logging link holds references to locals of this test, so it must be cleared before they
    // go.
    Links::ResetAll();
}

TEST_F(SkinManagerTest, OutsideTheCurrencyVariantEverySkinIsUnlocked) {
    SkinManager* m = MakeCatalogue();
    int banners = 0;
    Banners banner(banners);
    PlayerData::Instance()->SetTotalMass(100000);
    Frames(1);
    EXPECT_EQ(m->GetNextSkin(), nullptr);
    // The skins are open, yet the index stays at 0, because it counts the price slots used and no
    // price was used here.
    EXPECT_EQ(SkinManager::CurrentUnlockedIndex(), 0);
    m->UnlockSkinWithAchievement(16, "Zoo", 12);
    EXPECT_EQ(banners, 0);
    Links::ResetAll();
}

TEST_F(SkinManagerTest, LookupsAndTheUsedSkinCount) {
    SkinManager* m = MakeCatalogue();
    EXPECT_EQ(m->GetSkinWithIndex(7)->skinIndex, 7);
    EXPECT_EQ(m->GetSkinWithIndex(99), nullptr);

    std::vector<int> counts;
    Counters counters([&](const std::string& key, int v) {
        EXPECT_EQ(key, "SkinUsed");
        counts.push_back(v);
    });
    m->RegisterSkinUse(0);  // the default skin does not count
    m->RegisterSkinUse(5);
    m->RegisterSkinUse(5);
    m->RegisterSkinUse(14);
    // The number written is how many different skins were used, without the default one. Every use
    // writes it, even when it has not changed: 0 for the default, 1 for skin 5, 1 again for its
    // repeat, 2 once 14 joins.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2}));
    Links::ResetAll();
}

TEST_F(SkinManagerTest, CheatsLockAndUnlockAllButNeverTheDefaultSkins) {
    UseCurrency("100,300,600");
    SkinManager* m = MakeCatalogue();
    m->UnlockAllSkins();
    for (int i = 0; i <= 16; ++i) EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(i));
    // Set by hand to a value other than 0, so that the reset done by the lock can be seen.
    SkinManager::SetCurrentUnlockedIndex(3);
    m->LockAllSkins();
    EXPECT_EQ(SkinManager::CurrentUnlockedIndex(), 0);
    EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(0));
    for (int i = 13; i <= 16; ++i) EXPECT_FALSE(PlayerData::Instance()->IsSkinUnlocked(i));
    EXPECT_EQ(m->GetNextSkin()->skinIndex, 13);
}

TEST_F(SkinManagerTest, UnlockProgressSurvivesARestart) {
    UseCurrency("100,300");
    PlayerData::Instance()->SetTotalMass(200);
    MakeCatalogue();
    Frames(2);  // the end of the frame writes the binary preferences
    ASSERT_EQ(SkinManager::CurrentUnlockedIndex(), 1);

    // Dropping the world and then the preferences held in memory leaves only what was stored,
    // which is what a new run would find.
    engine::FrameLoop::Reset();
    QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
    loader = engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>();
    UseCurrency("100,300");
    // No catalogue is made after the restart, so nothing could unlock skin 13 again by price. The
    // index and the flag must have come from storage.
    EXPECT_EQ(SkinManager::CurrentUnlockedIndex(), 1);
    EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(13));
    EXPECT_FALSE(PlayerData::Instance()->IsSkinUnlocked(14));
}

TEST_F(SkinManagerTest, AMatchEndCountsTheUsersSkinThroughTheCatalogue) {
    GameObject::Create("App")->AddComponent<App>();
    App::Instance()->currentSkinIndex = 14;
    SkinManager* m = MakeCatalogue();
    std::vector<int> counts;
    Counters counters([&](const std::string&, int v) { counts.push_back(v); });
    // The link takes the skin index from the app and counts it through the catalogue, so both must
    // exist for the use to be recorded.
    Links::RegisterUserSkinUse();
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_TRUE(PlayerData::Instance()->HasUsedSkin(14));
    // Without a catalogue the match counts nothing.
    GameObject::Destroy(m->gameObject());
    // The destroyed object goes at the end of a frame, so one frame has to pass before the
    // catalogue is really gone.
    Frames(1);
    Links::RegisterUserSkinUse();
    EXPECT_EQ(counts, std::vector<int>{1});
    Links::ResetAll();
}
