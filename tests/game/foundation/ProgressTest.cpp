// The progress store and the rank.
#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/PlayerPrefsSp.h"
#include "game/foundation/RankManager.h"
#include "game/match/GameModeManager.h"
#include "tests/game/foundation/FoundationFixture.h"

using engine::PlayerPrefs;
using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;

// Checks the stored player progress and the rank worked out from it. PlayerData loads from the
// preference store when its instance is first asked for, so tests that need old data write the
// keys before the first Instance call. RankManager takes the experience from PlayerData and splits
// it by a table of costs into a rank and the progress within it. Best scores are kept per game
// mode, which is why the set-up puts a mode manager with the shipped modes in place first.
class Progress : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        auto* go = engine::GameObject::Create("Modes");
        auto* modes = go->AddComponent<GameModeManager>();
        modes->references.gameModes.assign(std::begin(Loaded()), std::end(Loaded()));
        modes->references.defaultMode = modes->references.gameModes.front();
    }
    // Reads the shipped modes on the first call and keeps them for the whole test run, so the file
    // is parsed once.
    static const std::vector<GameModeManager::Mode>& Loaded() {
        static std::vector<GameModeManager::Mode> m = [] {
            std::vector<GameModeManager::Mode> out;
            for (auto& r : GameModeParameters::LoadList(std::string(VORL_SOURCE_DIR) + "/content/data/modes.json"))
                out.push_back(r);
            return out;
        }();
        return m;
    }
    ABTestLoader* Loader() { return engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>(); }
    // The table holds what each rank costs, not running totals: {100, 200, 300} puts the rank
    // starts at 100, 300 and 600. Each call adds another manager to the scene.
    RankManager* Rank(std::vector<int> table) {
        auto* rank = engine::GameObject::Create("Rank")->AddComponent<RankManager>();
        for (int xp : table) rank->references.ranks.push_back({nullptr, engine::Color::white(), xp});
        return rank;
    }
};

TEST_F(Progress, FirstLaunchDefaults) {
    PlayerData* d = PlayerData::Instance();
    EXPECT_EQ(d->gameObject()->name(), "[PLAYER_DATA]");
    EXPECT_EQ(d->Pseudo(), "Player");
    EXPECT_EQ(d->Skin(), 0);
    EXPECT_EQ(d->Xp(), 0);
    EXPECT_EQ(d->LastMode(), "Timer");
    EXPECT_EQ(d->LastMap(), "City");
    EXPECT_TRUE(d->Vibrations());
    EXPECT_FALSE(d->LowGraphicSettings());
    // The first load stores a connection time at once, without a call to SaveData.
    ASSERT_TRUE(PlayerPrefs::HasKey("j"));
    auto stored = PlayerData::ParseTime(PlayerPrefs::GetString("j"));
    ASSERT_TRUE(stored);
    // The stored text has whole seconds and the test takes time itself, so the two moments are
    // only compared within five seconds.
    EXPECT_LT(std::chrono::abs(*stored - std::chrono::system_clock::now()), std::chrono::seconds(5));
    // Every mode with a best score starts at 0: the timed match and the speed run.
    EXPECT_EQ(d->BestScoreText(), "CityTimer_0;CitySpeedRun_0;");
    // A mode that keeps no best score reads as 0 instead of failing.
    EXPECT_EQ(d->GetBestScore("BattleRoyale"), 0.f);
    EXPECT_EQ(PlayerData::Instance(), d);
}

TEST_F(Progress, OldBestScoreMigratesToEveryModeWithABestScore) {
    PlayerPrefs::SetInt("f", 57);
    PlayerData* d = PlayerData::Instance();
    EXPECT_EQ(d->GetBestScore("Timer"), 57.f);
    EXPECT_EQ(d->GetBestScore("SpeedRun"), 57.f);
    // The migration happens in memory; the new key appears only with SaveData.
    EXPECT_FALSE(PlayerPrefs::HasKey("d2"));
    d->SaveData();
    EXPECT_EQ(PlayerPrefs::GetString("d2"), "CityTimer_57;CitySpeedRun_57;");
}

// The older speed-run field "d": an install that has one keeps it as the speed run's best,
// and a new best is written to both stored copies, so that they agree.
TEST_F(Progress, TheOlderSpeedRunBestIsKeptAndFollowsTheBest) {
    PlayerPrefs::SetInt("f", 57);
    PlayerPrefs::SetFloat("d", 12.5f);
    PlayerData* d = PlayerData::Instance();
    EXPECT_EQ(d->GetBestScore("Timer"), 57.f);
    // The older field goes before the general best of 57, which still fills the timed mode.
    EXPECT_EQ(d->GetBestScore("SpeedRun"), 12.5f);
    d->SetBestScore("SpeedRun", 33.25f);
    d->SaveData();
    EXPECT_EQ(PlayerPrefs::GetFloat("d"), 33.25f);
    EXPECT_EQ(d->BestScoreSpeedRun(), d->GetBestScore("SpeedRun"));
    EXPECT_EQ(PlayerPrefs::GetString("d2"), "CityTimer_57;CitySpeedRun_33.25;");
}

TEST_F(Progress, StoredBestScoresReadBackAndBadPiecesAreSkipped) {
    // Holds a good piece, one whose number cannot be read, one without any separator, and a second
    // entry for the timed mode.
    PlayerPrefs::SetString("d2", "CityTimer_12.5;CitySpeedRun_x;junk;CityTimer_20;");
    engine::LogCapture log;
    PlayerData* d = PlayerData::Instance();
    // The repeated mode ends at 20, which is both the later and the larger of its two entries.
    EXPECT_EQ(d->GetBestScore("Timer"), 20.f);
    EXPECT_EQ(d->GetBestScore("SpeedRun"), 0.f);
    // A mode whose piece was refused is left out of the text and not written as 0, though asking
    // for it gives 0.
    EXPECT_EQ(d->BestScoreText(), "CityTimer_20;");
    EXPECT_TRUE(log.Contains("CitySpeedRun_x", engine::LogLevel::Warning));
}

TEST_F(Progress, SaveAndReloadKeepEveryField) {
    PlayerData* d = PlayerData::Instance();
    d->SetPseudo("Zoe");
    d->SetXp(40);
    d->SetLastMode("SpeedRun");
    d->SetLastMap("Pirates");
    d->SetVibrations(false);
    d->SetLowGraphicSettings(true);
    d->SetBestScore("SpeedRun", 61.25f);
    d->SaveData();
    // A separate object shares nothing with the first but the store, so whatever it reads back was
    // really saved.
    PlayerData fresh;
    fresh.LoadData();
    EXPECT_EQ(fresh.Pseudo(), "Zoe");
    EXPECT_EQ(fresh.Xp(), 40);
    EXPECT_EQ(fresh.LastMode(), "SpeedRun");
    EXPECT_EQ(fresh.LastMap(), "Pirates");
    EXPECT_FALSE(fresh.Vibrations());
    EXPECT_TRUE(fresh.LowGraphicSettings());
    EXPECT_EQ(fresh.GetBestScore("SpeedRun"), 61.25f);
}

TEST_F(Progress, SkinsAreFreeWithoutTheCurrencyVariantAndUpToTwelveWithIt) {
    PlayerData* d = PlayerData::Instance();
    d->SetSkinUnlocked(5);
    // Without the currency variant the unlock does not show in the list, and every skin asked for
    // counts as unlocked.
    EXPECT_TRUE(d->UnlockedSkins() == std::vector<std::string>{""});
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));  // saved all the same
    EXPECT_TRUE(d->IsSkinUnlocked(40));

    // The same PlayerData object answers differently from here on, so the variant is looked up at
    // the time of the question.
    Loader()->currencyConfig.UseCurrency = true;
    EXPECT_TRUE(d->IsSkinUnlocked(12));
    // 13 is the first skin that needs an unlock of its own, and the lines below give it one and
    // take it away.
    EXPECT_FALSE(d->IsSkinUnlocked(13));
    d->SetSkinUnlocked(13);
    EXPECT_TRUE(d->IsSkinUnlocked(13));
    d->SetLocked(13);
    EXPECT_FALSE(d->IsSkinUnlocked(13));
}

TEST_F(Progress, LockedStoredSkinFallsBackToZero) {
    Loader()->currencyConfig.UseCurrency = true;
    PlayerPrefs::SetInt("b", 20);
    // Skin 20 is above the free twelve and was never unlocked, so the stored choice is not used.
    EXPECT_EQ(PlayerData::Instance()->Skin(), 0);
}

TEST_F(Progress, TotalMassIsClampedAndKeptAsABinaryPreference) {
    PlayerData* d = PlayerData::Instance();
    d->SetTotalMass(-3);
    EXPECT_EQ(d->TotalMass(), 0.0);
    // The default of -1 would show if nothing had been written; 0.0 proves that the clamped value
    // reached the store.
    EXPECT_EQ(BinaryPrefs::GetDouble("mass_collected_player", -1), 0.0);
    d->SetTotalMass(812.5);
    // The frame lets the new value be written, and Unload then forgets the copy in memory.
    Frames(1);
    BinaryPrefs::Unload();
    PlayerData fresh;
    // Read without LoadData: this value does not come with the other fields.
    EXPECT_EQ(fresh.TotalMass(), 812.5);
}

TEST_F(Progress, CountersAndConnectionTime) {
    PlayerData* d = PlayerData::Instance();
    EXPECT_FALSE(d->HasUsedSkin(3));
    d->RegisterSkinUse(3);
    d->RegisterSkinUse(3);
    EXPECT_TRUE(d->HasUsedSkin(3));
    // The use count is kept under "h" followed by the skin's number.
    EXPECT_EQ(PlayerPrefs::GetInt("h3"), 2);
    d->AddCapturedAnimal("Cow");
    d->AddCapturedAnimal("Cow");
    d->AddCapturedAnimal("Wolf");
    d->AddCapturedAnimal("Dragon");
    // Four calls with three different names give 2, so the answer is neither the number of
    // captures nor the number of names passed in.
    EXPECT_EQ(d->GetCapturedAnimalsCount(), 2);

    PlayerPrefs::SetString("j", "not a date");
    auto now = std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(d->GetLastTime() - now), std::chrono::seconds(5));
    // Reading the bad text also replaced it with a date that can be parsed.
    EXPECT_TRUE(PlayerData::ParseTime(PlayerPrefs::GetString("j")));
    // A leap day close to midnight: a slip in the calendar or in the time zone handling would
    // change the day on the way back.
    PlayerPrefs::SetString("j", "02/29/2024 23:59:58");
    EXPECT_EQ(PlayerData::FormatTime(d->GetLastTime()), "02/29/2024 23:59:58");
}

// The result tells whether the key exists, and the value goes into the second argument. The last
// case keeps the two apart: a stored 2 exists, so the result is true, but it is not 1, so the
// value is false.
TEST_F(Progress, PlayerPrefsBools) {
    bool b = true;
    EXPECT_FALSE(PlayerPrefsSp::GetBool("flag", b));
    EXPECT_FALSE(b);
    PlayerPrefsSp::SetBool("flag", true);
    EXPECT_TRUE(PlayerPrefsSp::GetBool("flag", b));
    EXPECT_TRUE(b);
    PlayerPrefs::SetInt("flag", 2);
    EXPECT_TRUE(PlayerPrefsSp::GetBool("flag", b));
    EXPECT_FALSE(b);
}

TEST_F(Progress, RankArithmetic) {
    Loader();
    RankManager* rank = Rank({100, 200, 300});
    struct Case {
        int xp, rank, progress;
    };
    // 350 pays 100 and 200, which leaves rank 2 with 50. Past the end of the table the last cost
    // repeats: 1300 - 600 = 700 pays 300 twice more, for rank 5 with 100 left.
    for (Case c : {Case{0, 0, 0}, Case{99, 0, 99}, Case{100, 1, 0}, Case{350, 2, 50}, Case{600, 3, 0},
                   Case{1300, 5, 100}}) {
        PlayerData::Instance()->SetXp(c.xp);
        rank->CalculatePlayerRank();
        EXPECT_EQ(rank->CachedRank(), c.rank) << c.xp;
        EXPECT_EQ(rank->CachedXp(), c.progress) << c.xp;
    }
    // An index outside the table is moved to the nearest entry, here the last, and the first for
    // -1.
    EXPECT_EQ(rank->GetRankParameters(7).xpRequired, 300);
    EXPECT_EQ(rank->GetRankParameters(-1).xpRequired, 100);
    // The last table index counts as the maximum, even though the calculated rank can climb beyond
    // it.
    EXPECT_TRUE(rank->IsMaxRank(2));
    EXPECT_FALSE(rank->IsMaxRank(1));
    EXPECT_EQ(RankManager::Instance(), rank);
}

TEST_F(Progress, RankDebugSteps) {
    Loader();
    RankManager* rank = Rank({100, 200, 300});
    PlayerData::Instance()->SetXp(350);
    rank->CalculatePlayerRank();
    rank->ReduceRank();
    // From rank 2 the step goes to the start of rank 1, which costs 100, and drops the 50 of
    // progress as well.
    EXPECT_EQ(PlayerData::Instance()->Xp(), 100);
    EXPECT_EQ(rank->CachedRank(), 1);
    EXPECT_EQ(rank->CachedXp(), 0);
    rank->IncreaseRank();
    EXPECT_EQ(rank->CachedRank(), 2);
    rank->IncreaseRank();
    // The call before this one reached 600, the start of rank 3. This one changes nothing: the
    // step stops at the end of the table, although the calculation above can go further.
    rank->IncreaseRank();
    EXPECT_EQ(PlayerData::Instance()->Xp(), 600);
    EXPECT_EQ(rank->CachedRank(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 600);
    PlayerData::Instance()->SetXp(0);
    rank->CalculatePlayerRank();
    // At rank 0 there is nowhere lower to go, and the rank must not become negative.
    rank->ReduceRank();
    EXPECT_EQ(rank->CachedRank(), 0);
}

TEST_F(Progress, XpRewardsAreHeldUntilCashedIn) {
    ABTestLoader* loader = Loader();
    RankManager* rank = Rank({100, 200, 300});
    // The experience is stored at once, so it is not lost if the game ends before the reward is
    // shown. Only the cached rank waits for CashInXpReward.
    rank->AddXpReward(150);
    EXPECT_EQ(rank->XpReward(), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 150);
    EXPECT_EQ(rank->CachedRank(), 0);
    rank->CashInXpReward();
    EXPECT_EQ(rank->XpReward(), 0);
    // The 150 now counts: it pays the first 100 and reaches rank 1.
    EXPECT_EQ(rank->CachedRank(), 1);

    // With the rank display off the stars are still earned: only their showing is off.
    loader->generalConfig.DisableRank = true;
    rank->AddXpReward(500);
    // The held reward starts again from 0 after the cash-in, while the total goes on from 150 to
    // 650.
    EXPECT_EQ(rank->XpReward(), 500);
    EXPECT_EQ(PlayerData::Instance()->Xp(), 650);
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 650);
}

TEST_F(Progress, BrokenRankTablesAreLoggedNotFatal) {
    Loader();
    engine::LogCapture log;
    RankManager* empty = Rank({});
    PlayerData::Instance()->SetXp(70);
    empty->CalculatePlayerRank();
    EXPECT_EQ(empty->CachedRank(), 0);
    // With no costs to pay, all the experience stays as progress at rank 0.
    EXPECT_EQ(empty->CachedXp(), 70);
    EXPECT_EQ(empty->GetRankParameters(3).xpRequired, 0);
    EXPECT_TRUE(log.Contains("the rank table is empty", engine::LogLevel::Error));

    // 70 pays 10 and leaves 60. The last cost would repeat for ever at 0, since paying it never
    // uses up the 60, so the calculation has to stop by itself, here at rank 2.
    RankManager* zero = Rank({10, 0});
    zero->CalculatePlayerRank();
    EXPECT_EQ(zero->CachedRank(), 2);
    EXPECT_EQ(zero->CachedXp(), 60);
}

TEST_F(Progress, SecondRankManagerDestroysItself) {
    Loader();
    RankManager* first = Rank({100});
    RankManager* second = Rank({100});
    Frames(1);
    EXPECT_EQ(RankManager::Instance(), first);
    // The raw pointer cannot tell that its object is gone; a Ref made from it turns false once the
    // component is destroyed.
    EXPECT_FALSE(engine::Ref<RankManager>(second));
}

TEST_F(Progress, ShippedRankTableIsUsable) {
    auto table = RankManager::LoadTable(std::string(VORL_SOURCE_DIR) + "/content/data/ranks.json");
    ASSERT_GE(table.size(), 20u);
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_GT(table[i].xpRequired, 0);
        // The first entry has none before it, and i - 1 would wrap round to a huge index.
        if (i) {
            EXPECT_GE(table[i].xpRequired, table[i - 1].xpRequired);
        }
    }
}

TEST_F(Progress, LocalDataOfUnexpectedShapesIsClampedOrRefusedWithALogLine) {
    // Experience near the integer limit: clamped on load, and rewards never overflow it.
    PlayerPrefs::SetInt("c", 2147483600);
    engine::LogCapture log;
    PlayerData* d = PlayerData::Instance();
    EXPECT_EQ(d->Xp(), PlayerData::MAX_XP);
    EXPECT_TRUE(log.Contains("stored experience 2147483600", engine::LogLevel::Warning));
    Loader();
    // The total is already at the limit, so a further 1000 must leave it there.
    RankManager* rank = Rank({100, 200, 300});
    rank->AddXpReward(1000);
    EXPECT_EQ(d->Xp(), PlayerData::MAX_XP);
    // A last connection outside the clock's years reads as now (logged), never wraps.
    for (const char* text : {"01/01/9999 00:00:00", "01/01/0001 00:00:00", "12/31/2262 23:59:59"}) {
        // Where the system clock counts nanoseconds in 64 bits, it ends in April 2262, so even the
        // December date of that year is outside.
        EXPECT_FALSE(PlayerData::ParseTime(text)) << text;
        PlayerPrefs::SetString("j", text);
        auto now = std::chrono::system_clock::now();
        EXPECT_LT(std::chrono::abs(d->GetLastTime() - now), std::chrono::seconds(5)) << text;
    }
    EXPECT_TRUE(log.Contains("is not a usable date", engine::LogLevel::Warning));
}

TEST_F(Progress, RankTableEntriesOfZeroOrLessAreSkipped) {
    const std::string path = PathOf("ranks.json");
    // 4294967296 is 2^32 and would turn into 0 if it were cut to 32 bits, so it has to be refused
    // before it is narrowed.
    engine::Files::WriteText(path, R"([{"xpRequired": 100}, {"xpRequired": 0}, {"xpRequired": -5},
                                      {"xpRequired": 4294967296}, {"xpRequired": 300}])");
    engine::LogCapture log;
    auto table = RankManager::LoadTable(path);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].xpRequired, 100);
    EXPECT_EQ(table[1].xpRequired, 300);
    // One warning for each entry left out: 0, -5 and 2^32. The two good ones keep their order.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}
