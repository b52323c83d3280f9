// A whole battle royale, booted like the game and played by the autopilot, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

// Runs the real game as a child process and judges it by the JSON report it prints. The report has
// to show one finished match with twenty distinct players, of whom nineteen are bots, and a reward
// that fits the user's place. The test does not fix who wins: it accepts a victory or a defeat and
// checks that the fields agree with each other.
TEST(BattleRoyaleScenario, AutopilotPlaysOneRoyaleOfTwentyToItsEnd) {
    const std::string dir = (fs::temp_directory_path() / ("vorl-royale-" + std::to_string(::getpid()))).string();
    // Starts without saved progress, since the xp check below holds only if the player had none
    // before this match.
    fs::remove_all(dir);
    GameRun r = RunGame("--headless --mode BattleRoyale --autopilot --seconds 400 --seed 1 --report - --data-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scenes"][2], "GameBattleRoyale");
    ASSERT_EQ(j["matches"].size(), 1u) << "one finished battle royale";
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["mode"], "BattleRoyale");
    ASSERT_EQ(m["players"].size(), 20u);
    std::set<int> places, ids;
    int bots = 0;
    for (const auto& p : m["players"]) {
        places.insert(p["place"].get<int>());
        ids.insert(p["id"].get<int>());
        bots += p["bot"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(places.size(), 20u) << "places are unique";
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_EQ(bots, 19);
    EXPECT_EQ(m["respawned"], 0) << "no vorl came back";
    const int place = m["userPlace"].get<int>();
    // Stars by zero-based place. Place 4 pays 8, and places from 10 on share the last entry: place
    // 13 reads index min(13, 10) = 10 and pays 0.
    const int stars[] = {30, 20, 15, 10, 8, 6, 4, 3, 2, 1, 0};
    ASSERT_GE(place, 0);
    ASSERT_LT(place, 20);
    EXPECT_EQ(m["stars"].get<int>(), stars[std::min(place, 10)]);
    EXPECT_EQ(j["playerData"]["xp"], m["stars"]) << "the stars were paid at once";
    if (m["eaten"].get<bool>()) {
        EXPECT_TRUE(m["killerId"].is_number_integer());
        // Id 0 is the user, who cannot be their own killer.
        EXPECT_NE(m["killerId"].get<int>(), 0);
    } else {
        // A user who was not swallowed must have won, which is place 0.
        EXPECT_EQ(place, 0);
    }
    EXPECT_TRUE(m["kills"].is_number_integer());
    fs::remove_all(dir);
}
