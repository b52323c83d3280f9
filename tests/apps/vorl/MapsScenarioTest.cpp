// Matches played by the game binary on each map, the event match, and the power modes
// met by the autopilot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    nlohmann::json Run(const std::string& args, uint32_t seed = 3) {
        GameRun r = RunGame("--headless --seconds 200 --seed " + std::to_string(seed) +
                            " --autopilot --report - --data-dir " + dataDir + "/data " + args);
        EXPECT_EQ(r.exitCode, 0);
        return nlohmann::json::parse(r.out, nullptr, false);
    }
    // The shipped kit settings with the remote tuning's power modes switched on.
    std::string PowerModesKit() {
        std::ifstream in(std::string(VORL_SOURCE_DIR) + "/content/kit/KitSettings.json");
        nlohmann::ordered_json kit = nlohmann::ordered_json::parse(in);
        kit["remoteItems"]["BlackVorlConfig"]["FrenzyModeEnabled"] = true;
        kit["remoteItems"]["BlackVorlConfig"]["ChaseModeEnabled"] = true;
        // The tuning is the kit's from the start, not only once its start-up ends.
        kit["hasCachedRemoteItems"] = true;
        const std::string path = dataDir + "/kit.json";
        std::ofstream(path) << kit.dump(2);
        return path;
    }
};

}  // namespace

TEST_P(MapsScenario, TimedMatchOnTheMapSwallowsMoversAndNothingFallsThroughTheGround) {
    auto j = Run(std::string("--mode Timer --map ") + GetParam());
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["map"], GetParam());
    EXPECT_GT(m["movers"]["prespawned"].get<int>(), 0);
    EXPECT_GT(m["movers"]["spawned"].get<int>(), 20) << "one per set every 1 to 3 s";
    EXPECT_GT(m["movers"]["swallowed"].get<int>(), 0);
    EXPECT_EQ(m["fellThrough"], 0) << "objects that reached the floor under the map on their own";
    EXPECT_GT(m["swallows"]["swallowed"].get<int>(), 100);
    EXPECT_TRUE(m["powerModes"].contains("frenzy") && m["powerModes"].contains("chase"));
    EXPECT_FALSE(m.contains("chests")) << "only the event match reports chests";
    EXPECT_EQ(j["log"]["errors"], 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapsScenario, ::testing::Values("City", "Pirates", "Farm"));

TEST_F(MapsScenario, EventMatchEndsOnItsFifthChestAndTheUsersChestsAreItsSpins) {
    // A seeded match in which the user reaches a chest before the bots do.
    auto j = Run("--mode Event --map City", 4);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["mode"], "Event");
    EXPECT_EQ(m["chests"]["placed"], 5);
    EXPECT_EQ(m["chests"]["eaten"], 5);
    // The autopilot goes for the chests as a player would; bots take the others.
    EXPECT_GT(m["chests"]["spins"].get<int>(), 0);
    EXPECT_LE(m["chests"]["spins"].get<int>(), 5);
    EXPECT_LT(m["seconds"].get<double>(), 120.0) << "ended by the fifth chest, not the clock";
    EXPECT_EQ(j["playerData"]["lastMode"], "Timer");
}

TEST_F(MapsScenario, TheAutopilotMeetsThePowerModesWhenTheTuningSwitchesThemOn) {
    auto j = Run("--mode Timer --map City --kit " + PowerModesKit());
    ASSERT_FALSE(j.is_discarded());
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& power = j["matches"][0]["powerModes"];
    const int frenzy = power["frenzy"]["count"].get<int>(), chase = power["chase"]["count"].get<int>();
    EXPECT_GT(frenzy + chase, 0) << power.dump();
    // Each run lasts its own length (6 s and 7 s by default); one still running when the
    // match ends has not added its time yet.
    const double frenzySeconds = power["frenzy"]["seconds"].get<double>(), chaseSeconds = power["chase"]["seconds"].get<double>();
    EXPECT_LE(frenzySeconds, frenzy * 6.05);
    EXPECT_GE(frenzySeconds, (frenzy - 1) * 6.0);
    EXPECT_LE(chaseSeconds, chase * 7.05);
    EXPECT_GE(chaseSeconds, (chase - 1) * 7.0);
}
