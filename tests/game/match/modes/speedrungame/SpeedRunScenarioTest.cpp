// Whole speed runs, booted like the game and played by the autopilot, headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {
// The report is the game's parsed output. The directory is left on disk so a test can still read
// the saved data, and the test removes it afterwards.
struct SpeedRunResult {
    nlohmann::json report;
    std::string dir;
};
// Plays one run in a separate game process. The fixed seed makes runs repeatable, and the process
// id in the directory name keeps test processes running at once apart.
SpeedRunResult PlaySpeedRun(const std::string& name, const std::string& rewardedScript) {
    SpeedRunResult run;
    run.dir = (fs::temp_directory_path() / ("vorl-speedrun-" + name + "-" + std::to_string(::getpid()))).string();
    fs::remove_all(run.dir);
    fs::create_directories(run.dir);
    const std::string kit = run.dir + "/kit.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the game starts and reads the file.
    std::ofstream(kit) << R"({"initDelaySeconds": 1.0, "rewardedVideo": {"script": )" << rewardedScript << "}}";
    GameRun r = RunGame("--headless --mode SpeedRun --autopilot --seconds 200 --seed 1 --report - --kit " + kit +
                        " --data-dir " + run.dir + "/data");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // With exceptions off, bad output gives a discarded value instead of a throw, which is why the
    // tests first assert that the report is an object.
    run.report = nlohmann::json::parse(r.out, nullptr, false);
    return run;
}
}  // namespace

TEST(SpeedRunScenario, TakenExtraTimeLengthensTheRunAndTheBestIsSaved) {
    // One scripted answer is for the half-time grow video, the other for the extra-time video. The
    // 30 seconds granted move the end from 120 to 150, with 6 seconds of slack.
    SpeedRunResult run = PlaySpeedRun("taken", R"(["completed", "completed"])");
    const auto& j = run.report;
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j["scenes"][2], "GameSpeedRun");
    ASSERT_EQ(j["matches"].size(), 1u);
    const auto& m = j["matches"][0];
    EXPECT_EQ(m["mode"], "SpeedRun");
    ASSERT_EQ(m["players"].size(), 1u) << "the user is alone";
    EXPECT_EQ(m["extraTimeSeconds"], 30);
    EXPECT_EQ(m["halfTime"], "grow");
    EXPECT_GE(m["seconds"].get<double>(), 150.0);
    EXPECT_LE(m["seconds"].get<double>(), 156.0);
    const double progress = m["progress"].get<double>();
    EXPECT_GT(progress, 0.0);
    EXPECT_LT(progress, 1.0);
    const double best = m["bestPercent"].get<double>();
    // The best is cut to two decimals, not rounded: a progress of 0.98765 gives 98.76. The
    // tolerance allows for a difference of one hundredth.
    EXPECT_NEAR(best, std::floor(progress * 10000.0) / 100.0, 0.011);
    EXPECT_EQ(j["playerData"]["xp"], m["stars"]);

    // The best is in the preferences file on disk.
    engine::PlayerPrefs::Open(run.dir + "/data");
    const std::string stored = engine::PlayerPrefs::GetString("d2", "");
    engine::PlayerPrefs::Close();
    EXPECT_NE(stored.find("CitySpeedRun_"), std::string::npos) << stored;
    fs::remove_all(run.dir);
}

TEST(SpeedRunScenario, WithNoVideoReadyTheOfferEndsTheRunAt120Seconds) {
    SpeedRunResult run = PlaySpeedRun("none", R"(["none", "none"])");
    ASSERT_TRUE(run.report.is_object());
    ASSERT_EQ(run.report["matches"].size(), 1u);
    const auto& m = run.report["matches"][0];
    EXPECT_EQ(m["extraTimeSeconds"], 0);
    EXPECT_EQ(m["halfTime"], "continue");
    EXPECT_GE(m["seconds"].get<double>(), 120.0);
    EXPECT_LE(m["seconds"].get<double>(), 126.0);
    fs::remove_all(run.dir);
}
