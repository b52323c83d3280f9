// Runs the game binary headless, as a player's machine or CI would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/Files.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

// Starts the game with command lines and input scripts and checks the exit code and the JSON
// report it prints to standard output. Runs within a test share one data folder, so progress saved
// by the first is there for the second unless the test deletes the folder in between. The folder
// is named after the test process and is cleared before and after each test. Scripts and kit files
// written by the tests lie beside it, not in it, so each test removes its own.
class Runner : public ::testing::Test {
protected:
    std::string dataDir;
    // Removes what may be left over but does not create the folder, so the first run of a test
    // gets a path that does not exist yet.
    void SetUp() override {
        dataDir = (fs::temp_directory_path() / ("vorl-runner-" + std::to_string(::getpid()))).string();
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
};

}  // namespace

TEST_F(Runner, HeadlessReportHasFramesSecondsScenesAndLogAndIsReproducible) {
    std::string args = "--headless --seconds 5 --seed 11 --report - --data-dir " + dataDir;
    GameRun a = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.out;
    auto j = nlohmann::json::parse(a.out);
    // Five seconds at a fixed 30 frames per second: 5 * 30 = 150.
    EXPECT_EQ(j["frames"], 150);
    EXPECT_NEAR(j["seconds"].get<double>(), 5.0, 1e-3);
    ASSERT_GE(j["scenes"].size(), 2u);
    EXPECT_EQ(j["scenes"][0], j["scenes"][0].get<std::string>());
    EXPECT_TRUE(j["log"].contains("warnings"));
    EXPECT_TRUE(j["log"].contains("errors"));

    // Without this the second run would start from the first one's saved data, and the reports
    // could differ despite the same seed.
    fs::remove_all(dataDir);
    GameRun b = RunGame(args);
    ASSERT_EQ(b.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(b.out), j) << "same seed, same report";
}

TEST_F(Runner, UnknownFlagsAndBadValuesAreRejectedWithUsage) {
    // An unknown flag, a flag whose value is missing, and a value that is no number.
    for (const char* args : {"--headless --frobnicate", "--headless --seconds", "--headless --seconds abc"}) {
        GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
    }
}

namespace {
// Built from the source directory, so the path does not depend on where the test is started.
std::string ContentFile(const std::string& rel) { return std::string(VORL_SOURCE_DIR) + "/content/" + rel; }

// Uses EXPECT because ASSERT can't be used in a function that returns a value. Output that does
// not parse gives a discarded value instead of an exception, and callers stop on it with their
// is_object check.
nlohmann::json RunJson(const std::string& args) {
    GameRun r = RunGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return nlohmann::json::parse(r.out, nullptr, false);
}
}  // namespace

// The shipped home loop: Play, one autopilot match, Continue, the stars cashed in at
// home, Play again.
TEST_F(Runner, HomeLoopPlaysCashesInAndStartsASecondMatch) {
    auto j = RunJson("--headless --autopilot --seed 3 --seconds 200 --report - --input " +
                     ContentFile("demo/HomeLoop.json") + " --data-dir " + dataDir);
    ASSERT_TRUE(j.is_object());
    const auto scenes = j["scenes"].get<std::vector<std::string>>();
    // The checks below read up to index 4, so five entries are the least that can be indexed.
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(scenes[1], "Home");
    EXPECT_EQ(scenes[2], "GameTimer");
    EXPECT_EQ(scenes[4], "Home");
    EXPECT_EQ(j["home"]["visits"], 2);
    ASSERT_EQ(j["home"]["starts"].size(), 2u);
    EXPECT_EQ(j["home"]["starts"][0]["how"], "play");
    ASSERT_EQ(j["home"]["cashIns"].size(), 1u);
    EXPECT_GT(j["home"]["cashIns"][0]["xp"].get<int>(), 0);
    EXPECT_EQ(j["playerData"]["pendingXpReward"], 0);
    EXPECT_EQ(j["records"]["FlightModeConfig"], "kit");
}

// Achievements through a real match: the home counts nothing, an autopilot timed match
// from the home adds one game and leaves its per-match counters in the report.
TEST_F(Runner, AnAutopilotMatchFromTheHomeCountsAGameAndItsCounters) {
    // A short run without autopilot or script gives the starting count. The next run uses the same
    // folder, so its count must be exactly one higher.
    auto before = RunJson("--headless --seconds 4 --report - --data-dir " + dataDir);
    ASSERT_TRUE(before.is_object());
    ASSERT_TRUE(before["achievements"]["counters"].contains("Games"));
    const int games = before["achievements"]["counters"]["Games"].get<int>();
    EXPECT_TRUE(before["achievements"]["validated"].empty());

    auto j = RunJson("--headless --autopilot --seed 5 --seconds 200 --report - --input " +
                     ContentFile("demo/HomeLoop.json") + " --data-dir " + dataDir);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["achievements"]["counters"]["Games"].get<int>(), games + 1);
    ASSERT_GE(j["matches"].size(), 1u);
    const auto& match = j["matches"][0];
    // Stays at -1 if the report lists no human player, which the check after the loop then
    // catches.
    int userPoints = -1;
    for (const auto& p : match["players"])
        if (!p["bot"].get<bool>()) userPoints = p["points"].get<int>();
    ASSERT_GT(userPoints, 0);
    const auto& counters = match["counters"];
    EXPECT_EQ(counters["Score"].get<int>(), userPoints);
    const int any = counters["EatAnything"].get<int>();
    EXPECT_GT(any, 0);
    // A kind of object that was never eaten may have no counter, hence the default of 0. With 12
    // people, 3 cars and no building entry, EatAnything must be at least 15. It may be more, as
    // other objects count too.
    EXPECT_GE(any, counters.value("EatPeople", 0) + counters.value("EatCar", 0) + counters.value("EatBuilding", 0));
    // Places count from zero, so the counter must exist exactly when userPlace is 0.
    EXPECT_EQ(counters.contains("FirstPlace"), match["userPlace"].get<int>() == 0);
    // These totals span several matches and must not show up among the counters of a single one.
    for (const char* stored : {"Games", "DaysPlayed", "Rank", "Zoo"}) EXPECT_FALSE(counters.contains(stored)) << stored;
}

// A typed name and vibration off, through taps on the named buttons; the mode picker
// opens and closes on the way.
TEST_F(Runner, HomeWidgetsSaveNameAndVibration) {
    const std::string script = dataDir + "-script.json";
    std::filesystem::create_directories(dataDir);
    // The mode picker is closed again before the name is typed and the settings are opened.
    engine::Files::WriteText(script, R"({"events": [
      {"at": 0, "tap": "ModesButton", "wait": 0.5},
      {"at": 2, "tap": "ModeCard_Timer", "wait": 0.2},
      {"at": 4, "tap": "CloseModesButton", "wait": 0.5},
      {"at": 5, "type": "PseudoField", "text": "Zed"},
      {"at": 6, "tap": "SettingsButton", "wait": 0.3},
      {"at": 7, "tap": "VibrationButton", "wait": 0.5}]})");
    auto j = RunJson("--headless --seconds 9 --report - --input " + script + " --data-dir " + dataDir);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["playerData"]["lastMode"], "Timer");
    EXPECT_EQ(j["playerData"]["pseudo"], "Zed");
    EXPECT_EQ(j["playerData"]["vibrations"], false) << "on by default, one tap turns it off";
    fs::remove(script);
}

// The gate on, one game played, the network off: the start is refused with the pop-up.
TEST_F(Runner, OfflineGateRefusesTheStart) {
    // Works on a copy of the shipped kit, so the file in the source tree stays unchanged.
    auto kit = nlohmann::json::parse(*engine::Files::ReadText(ContentFile("kit/KitSettings.json")));
    kit["gamesPlayed"] = 1;
    kit["remoteItems"]["FlightModeConfig"]["FlightModeEnabled"] = true;
    const std::string kitPath = dataDir + "-kit.json", script = dataDir + "-script.json";
    engine::Files::WriteText(kitPath, kit.dump());
    engine::Files::WriteText(script, R"({"events": [{"at": 0, "network": "offline"},
                                            {"at": 0, "tap": "PlayButton", "wait": 3.5}]})");
    auto j = RunJson("--headless --seconds 10 --report - --kit " + kitPath + " --input " + script + " --data-dir " + dataDir);
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j["home"]["starts"].size(), 1u);
    EXPECT_TRUE(j["home"]["starts"][0]["refused"].get<bool>());
    EXPECT_EQ(j["offline"]["gatePopups"], 1);
    // The refusal must also keep the match from running, not just show the pop-up.
    EXPECT_TRUE(j["matches"].empty());
    fs::remove(kitPath);
    fs::remove(script);
}
