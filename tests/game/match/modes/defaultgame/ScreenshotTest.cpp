// The match and its game-over screen as a player sees them, in a window under Xvfb:
// a picture of each moment, and no label that covers another or runs off the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

TEST(Screenshots, LoadingMatchAndGameOverShowReadableLabels) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run)";
    // Each picture is of a state the match has reached (the run quits once the panel has
    // been shown that long), not of a moment on the clock: a loaded machine is slow to load
    // the match and its clock falls behind the wall's.
    struct Moment {
        const char* name;
        const char* panel;  // the run ends once this has been shown...
        double shownFor;    // ...for this many seconds
        const char* screen;  // a label that must be on screen then
    } moments[] = {
        {"loading", "Loading", 0.3, "ModeDescription"},
        {"early", "KillCounter", 15, "KillCounter"},
        {"middle", "KillCounter", 45, "KillCounter"},
        {"gameover", "GameOver", 1.5, "Title"},
    };
    const std::string base = (fs::temp_directory_path() / ("vorl-shots-" + std::to_string(::getpid()))).string();
    fs::remove_all(base);
    fs::create_directories(base);
    // No ad is ready: half time and the extra-time offer pass at once (a window shows a
    // ready ad until it is closed), so the game-over screen is up well before the last moment.
    const std::string kit = base + "/kit.json";
    { std::ofstream(kit) << R"({"initDelaySeconds": 1.0, "rewardedVideo": {"script": ["none", "none", "none", "none"]},
                          "interstitial": {"script": ["none", "none", "none", "none"]}})"; }
    std::vector<std::future<GameRun>> runs;
    for (const Moment& m : moments) {
        const std::string dir = base + "/" + m.name;
        { std::ofstream(dir + ".input.json") << R"({"events": [{"at": 0, "quit": ")" << m.panel << R"(", "wait": )"
                                            << m.shownFor << "}]}"; }
        // The wall-clock limit only stops a run that never gets there (before the test's time-out).
        runs.push_back(std::async(std::launch::async, [=] {
            return RunGame("--mode Timer --autopilot --seed 3 --seconds 280 --input " + dir + ".input.json" +
                           " --screenshot " + dir + ".png --report - --kit " + kit + " --data-dir " + dir);
        }));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Moment& m = moments[i];
        GameRun r = runs[i].get();
        ASSERT_EQ(r.exitCode, 0) << m.name << "\n" << r.out;
        EXPECT_GT(fs::file_size(base + "/" + m.name + ".png"), 1000u) << m.name;
        auto j = nlohmann::json::parse(r.out);
        const auto& labels = j["screenLabels"];
        EXPECT_TRUE(labels["overlaps"].empty()) << m.name << ": " << labels["overlaps"].dump();
        EXPECT_TRUE(labels["cut"].empty()) << m.name << ": " << labels["cut"].dump();
        bool found = false;
        for (const auto& l : labels["labels"]) found = found || l["name"] == m.screen;
        EXPECT_TRUE(found) << m.name << " shows no " << m.screen << ": " << labels["labels"].dump();
    }
    fs::remove_all(base);
}
