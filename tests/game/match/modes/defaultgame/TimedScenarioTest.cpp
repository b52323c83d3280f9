// A whole timed match, booted like the game and played by the autopilot, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "tests/support/GameProcess.h"

#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

TEST(TimedScenario, AutopilotPlaysAFullTimedMatchFromTheBootScene) {
    const std::string dir = (fs::temp_directory_path() / (std::string("vorl-timed-").append(std::to_string(::getpid())))).string();
    fs::remove_all(dir);
    // Every rewarded video completes: the autopilot grows at half time and takes the
    // extra 30 s. Boot and loading take a few seconds; the match 120 + 30 s and its pauses.
    // Seed 1: the user is not eaten, so the match runs its whole clock.
    fs::create_directories(dir);
    const std::string kit = dir + "/kit.json";
    { std::ofstream(kit) << R"({"initDelaySeconds": 1.0, "rewardedVideo": {"script": ["completed", "completed"]}})"; }
    GameRun r = RunGame("--headless --mode Timer --autopilot --seconds 200 --seed 1 --report - --kit " + kit +
                        " --data-dir " + dir + "/data");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);

    // Booted, went home, started the match and stayed on its game-over screen.
    std::vector<std::string> scenes = j["scenes"].get<std::vector<std::string>>();
    ASSERT_GE(scenes.size(), 3u);
    EXPECT_EQ(scenes[1], "Home");
    EXPECT_EQ(scenes[2], "GameTimer");
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Home"), 1) << "no way home was taken";

    ASSERT_EQ(j["matches"].size(), 1u) << r.out;
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["mode"], "Timer");
    // 150 s on the clock; the half-time panel and the offer each hold it a moment.
    EXPECT_GE(m["seconds"].get<double>(), 150.0);
    EXPECT_LE(m["seconds"].get<double>(), 156.0);
    ASSERT_EQ(m["players"].size(), 7u);
    std::set<int> places, ids;
    int bots = 0, previous = 1 << 30;
    for (auto& p : m["players"]) {
        places.insert(p["place"].get<int>());
        ids.insert(p["id"].get<int>());
        bots += p["bot"].get<bool>() ? 1 : 0;
        EXPECT_LE(p["points"].get<int>(), previous) << "ranked by points";
        previous = p["points"].get<int>();
        if (p["bot"].get<bool>()) {
            EXPECT_FALSE(p["botLevel"].get<std::string>().empty());
        }
    }
    EXPECT_EQ(places.size(), 7u);
    EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(bots, 6);

    const int userPlace = m["userPlace"].get<int>();
    const int stars[] = {20, 10, 5, 2, 2, 1, 1};
    ASSERT_GE(userPlace, 0);
    ASSERT_LT(userPlace, 7);
    EXPECT_EQ(m["stars"].get<int>(), stars[userPlace]);
    int userPoints = 0;
    for (auto& p : m["players"])
        if (p["id"] == 0) userPoints = p["points"].get<int>();
    EXPECT_GT(userPoints, 0) << "the autopilot swallows things";
    // The stars went into the player's experience at once.
    EXPECT_EQ(j["playerData"]["xp"].get<int>(), stars[userPlace]);
    EXPECT_EQ(m["bestScore"].get<double>(), userPoints);

    // The best score is in the preferences file on disk.
    engine::PlayerPrefs::Open(dir + "/data");
    const std::string best = engine::PlayerPrefs::GetString("d2", "");
    engine::PlayerPrefs::Close();
    EXPECT_NE(best.find(std::string("CityTimer_").append(std::to_string(userPoints))), std::string::npos) << best;

    // The kit showed the half-time grow video and the extra-time video, both watched.
    std::ifstream journal(dir + "/data/kit_journal.jsonl");
    std::vector<std::string> watched;
    for (std::string line; std::getline(journal, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_object() && e.value("kind", "") == "adResult" && e.value("outcome", "") == "completed")
            watched.push_back(e.value("placement", ""));
    }
    EXPECT_NE(std::find(watched.begin(), watched.end(), "half_time_boost"), watched.end());
    EXPECT_NE(std::find(watched.begin(), watched.end(), "extra_time"), watched.end());
    fs::remove_all(dir);
}
