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

namespace {

std::string TempPath(const std::string& stem) {
    return (fs::temp_directory_path() / (stem + "-" + std::to_string(::getpid()))).string();
}

void WriteFile(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

std::vector<nlohmann::json> Journal(const std::string& dir) {
    std::vector<nlohmann::json> out;
    FILE* f = std::fopen((dir + "/kit_journal.jsonl").c_str(), "r");
    if (!f) return out;
    char line[1 << 16];
    while (std::fgets(line, sizeof line, f)) out.push_back(nlohmann::json::parse(line));
    std::fclose(f);
    return out;
}

int Count(const std::vector<nlohmann::json>& journal, const std::string& kind, const std::string& field = "",
          const std::string& value = "") {
    int n = 0;
    for (const auto& e : journal)
        if (e["kind"] == kind && (field.empty() || (e.contains(field) && e[field] == value))) ++n;
    return n;
}

bool Has(const std::vector<nlohmann::json>& journal, const std::string& kind, const std::string& field = "",
         const std::string& value = "") {
    return Count(journal, kind, field, value) > 0;
}

}  // namespace

TEST(TimedScenario, TheKitHearsTheMatchsAnalyticsAndAdsAndEverySwallowIsCreditedAtTheShaftBottom) {
    const std::string dir = TempPath("vorl-timed-kit");
    const std::string script = dir + ".input.json";
    fs::remove_all(dir);
    // After the game-over rows (the match takes its half time and extra time), the player
    // takes the doubled reward (or continues).
    WriteFile(script, R"({"events": [{"at": 168, "tap": "ContinueRVButton"}, {"at": 168, "tap": "ContinueButton"}]})");
    GameRun r = RunGame("--headless --mode Timer --autopilot --seconds 180 --seed 1 --report - --data-dir " + dir +
                        " --input " + script);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& sw = j["matches"][0]["swallows"];
    EXPECT_GT(sw["swallowed"].get<int>(), 100);
    EXPECT_EQ(sw["creditedLate"], 0);
    EXPECT_EQ(sw["lost"], 0);

    const auto journal = Journal(dir);
    EXPECT_TRUE(Has(journal, "crashKey", "key", "GameStarted"));
    EXPECT_TRUE(Has(journal, "gameStarted", "level", "City"));
    // One half time, one event (not one per second of its count).
    EXPECT_EQ(Count(journal, "event", "name", "Half_Time_Trigger"), 1);
    EXPECT_TRUE(Has(journal, "crashKey", "key", "GameEnded"));
    EXPECT_TRUE(Has(journal, "gameFinished", "level", "City"));
    // An ad went through the facade: the doubled reward's video, or the way home's interstitial.
    EXPECT_TRUE(Has(journal, "adRequest")) << "no ad request reached the kit";
    EXPECT_TRUE(Has(journal, "adResult"));
    fs::remove_all(dir);
    fs::remove(script);
}

TEST(TimedScenario, AHandSteeredVorlKeepsMovingAfterHalfTime) {
    const std::string dir = TempPath("vorl-timed-steer");
    const std::string script = dir + ".input.json";
    fs::remove_all(dir);
    // A finger held down and dragged for the whole match, as a player steers; it lifts to
    // tap the half-time panel away and steers on.
    WriteFile(script, R"({"events": [{"at": 8.0, "pointer": "down", "x": 270, "y": 700},
                                     {"at": 8.2, "pointer": "move", "x": 330, "y": 640},
                                     {"at": 50.0, "pointer": "move", "x": 210, "y": 650},
                                     {"at": 69.0, "pointer": "up", "x": 210, "y": 650},
                                     {"at": 69.5, "tap": "Background"},
                                     {"at": 74.0, "pointer": "down", "x": 270, "y": 700},
                                     {"at": 90.0, "pointer": "move", "x": 300, "y": 600},
                                     {"at": 110.0, "pointer": "move", "x": 230, "y": 760}]})");
    GameRun r = RunGame("--headless --mode Timer --seconds 175 --seed 2 --report - --data-dir " + dir + " --input " + script);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& d = j["matches"][0]["userDistance"];
    EXPECT_GT(d["beforeHalfTime"].get<double>(), 100.0);
    EXPECT_GT(d["afterHalfTime"].get<double>(), 100.0) << "the controls died at half time";
    fs::remove_all(dir);
    fs::remove(script);
}
