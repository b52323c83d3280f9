/*
 * Builds tuning records directly, without a loader or a scene, and checks how they take in text
 * and JSON. Comma-separated strings become number lists, and the two list fields treat a bad piece
 * differently: a multiplier becomes 1, a price is dropped. JSON goes through a field reader that
 * matches names and types and collects the mismatches, while a field it cannot set keeps its
 * default. The last test pins the constructor values that those fallbacks rest on.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/foundation/TuningRecords.h"

using engine::LogCapture;

TEST(TuningRecords, MultipliersParseWithOneForPiecesThatAreNotNumbers) {
    CatchUpConfig c;
    c.Mutlipliers = "1.5,abc,2";
    c.SetMultiplier();
    // The unreadable piece still takes a place, so 2 stays at index 2 instead of moving up to
    // index 1.
    EXPECT_EQ(c.RealMultipliers(), (std::vector<float>{1.5f, 1.f, 2.f}));

    CatchUpConfig d;
    d.SetMultiplier();
    EXPECT_EQ(d.RealMultipliers(), std::vector<float>(7, 1.f));
}

TEST(TuningRecords, SkinPricesSkipBadPiecesLogEachPriceAndAreCached) {
    // The console switch is global, so it is turned back on at the end of the test.
    engine::Log::SetConsole(false);
    CurrencyConfig c;
    c.SkinPricesString = "100,x,300";
    LogCapture log;
    EXPECT_EQ(c.SkinPricesList(), (std::vector<double>{100, 300}));
    EXPECT_TRUE(log.Contains("Added + 100"));
    EXPECT_TRUE(log.Contains("Added + 300"));
    EXPECT_EQ(log.lines().size(), 2u);
    // The same address and a log still at two lines show that the second call returns the stored
    // list without parsing again.
    const auto* first = &c.SkinPricesList();
    EXPECT_EQ(first, &c.SkinPricesList());
    EXPECT_EQ(log.lines().size(), 2u);

    CurrencyConfig empty;
    EXPECT_TRUE(empty.SkinPricesList().empty());
    engine::Log::SetConsole(true);
}

TEST(TuningRecords, RemoteItemsSetFieldsByExactNameAndKeepDefaultsOtherwise) {
    GeneralConfig g;
    // Holds one case of each kind: a matching bool, a number for a float, text where a bool is
    // expected, a name in the wrong case and an unknown name. Only the text is reported as a
    // mismatch; the last two are ignored silently, so the lower-case false does not undo the true.
    const nlohmann::json item{{"UseLiveOpsFeatures", true}, {"StartSpeedModifier", 0.8}, {"DisableRank", "yes"},
                              {"useliveopsfeatures", false}, {"Unknown", 1}};
    kit::RemoteFields read(item, GeneralConfig::TypeName);
    g.ApplyRemote(read);
    const std::vector<std::string>& rejected = read.mismatched();
    EXPECT_TRUE(g.UseLiveOpsFeatures);
    EXPECT_FLOAT_EQ(g.StartSpeedModifier, 0.8f);
    EXPECT_FALSE(g.DisableRank);
    EXPECT_TRUE(g.ReviveWithRV);
    EXPECT_EQ(rejected, std::vector<std::string>{"DisableRank"});

    CatchUpConfig c;
    const nlohmann::json multipliers{{"Mutlipliers", "2,3"}};
    c = kit::ApplyRemoteItem<CatchUpConfig>(&multipliers, CatchUpConfig::TypeName);
    EXPECT_EQ(c.Mutlipliers, "2,3");
}

TEST(TuningRecords, ConstructorDefaults) {
    StartBiggerGameOver s;
    EXPECT_TRUE(s.StartBigger && s.BadGameTrigger && s.FirstGameTrigger && s.DeathTrigger && s.AfterFS);
    EXPECT_EQ(s.BadGamePositionTrigger, 3);
    EXPECT_EQ(s.FirstGamePositionTrigger, 5);
    EXPECT_EQ(s.DeathMaxPercent, 50);
    EXPECT_EQ(s.DeathMinPercent, 90);
    EXPECT_EQ(s.DeathMessage, "You have been killed faster than {0}% of the players, start bigger to <b>REVENGE</b>!");
    ScoreConfig sc;
    EXPECT_FALSE(sc.UseScore);
    EXPECT_EQ(sc.Score1, 1);
    EXPECT_EQ(sc.Score18, 18);
    ExtraTimeTriggerConfig t;
    EXPECT_EQ(t.GameCap, 1);
    EXPECT_STREQ(t.RuleTypeName(), "ExtraTimeTriggerConfig");
    HalfTimeConfig h;
    EXPECT_TRUE(h.UseHalfTime && h.NoMessage && h.RVToGetBigger);
    BlackVorlConfig b;
    EXPECT_FLOAT_EQ(b.ChaseModeTime, 7);
    EXPECT_FLOAT_EQ(b.FrenzyModeTime, 6);
}
