// Matches played by the game binary on each map, and the event match.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

class MapsScenario : public ::testing::TestWithParam<const char*> {
protected:
    std::string dataDir;
    void SetUp() override {
        dataDir = (fs::temp_directory_path() / ("vorl-maps-" + std::to_string(::getpid()))).string();
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    nlohmann::json Run(const std::string& args) {
        GameRun r = RunGame("--headless --seconds 200 --seed 3 --autopilot --report - --data-dir " + dataDir + " " + args);
        EXPECT_EQ(r.exitCode, 0);
        return nlohmann::json::parse(r.out, nullptr, false);
    }
};

}  // namespace

TEST_P(MapsScenario, TimedMatchOnTheMapSwallowsMovers) {
    auto j = Run(std::string("--mode Timer --map ") + GetParam());
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["map"], GetParam());
    EXPECT_GT(m["movers"]["prespawned"].get<int>(), 0);
    EXPECT_GT(m["movers"]["spawned"].get<int>(), 20) << "one per set every 1 to 3 s";
    EXPECT_GT(m["movers"]["swallowed"].get<int>(), 0);
    EXPECT_TRUE(m["powerModes"].contains("frenzy") && m["powerModes"].contains("chase"));
    EXPECT_FALSE(m.contains("chests")) << "only the event match reports chests";
    EXPECT_EQ(j["log"]["errors"], 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapsScenario, ::testing::Values("City", "Pirates", "Farm"));

TEST_F(MapsScenario, EventMatchEndsOnItsFifthChestAndReportsTheSpins) {
    auto j = Run("--mode Event --map City");
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["mode"], "Event");
    EXPECT_EQ(m["chests"]["placed"], 5);
    EXPECT_EQ(m["chests"]["eaten"], 5);
    EXPECT_TRUE(m["chests"]["spins"].is_number_integer());
    EXPECT_LT(m["seconds"].get<double>(), 120.0) << "ended by the fifth chest, not the clock";
    EXPECT_EQ(j["playerData"]["lastMode"], "Timer");
}
