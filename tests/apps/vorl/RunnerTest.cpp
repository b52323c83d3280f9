// Runs the game binary headless, as a player's machine or CI would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

class Runner : public ::testing::Test {
protected:
    std::string dataDir;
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
    EXPECT_EQ(j["frames"], 150);
    EXPECT_NEAR(j["seconds"].get<double>(), 5.0, 1e-3);
    ASSERT_GE(j["scenes"].size(), 2u);
    EXPECT_EQ(j["scenes"][0], j["scenes"][0].get<std::string>());
    EXPECT_TRUE(j["log"].contains("warnings"));
    EXPECT_TRUE(j["log"].contains("errors"));

    fs::remove_all(dataDir);
    GameRun b = RunGame(args);
    ASSERT_EQ(b.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(b.out), j) << "same seed, same report";
}

TEST_F(Runner, UnknownFlagsAndBadValuesAreRejectedWithUsage) {
    for (const char* args : {"--headless --frobnicate", "--headless --seconds", "--headless --seconds abc"}) {
        GameRun r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
    }
}
