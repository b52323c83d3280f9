// The game binary's home prize wheel in the cohort that has it, live operations served by
// the test: the button appears on the second run, three spins are paid once at home, and
// the event points reach the treasure counter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/LiveOpsRunFixture.h"
#include "tests/support/LoopbackServer.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

class WheelRun : public LiveOpsRunFixture {
protected:
    LoopbackServer server;
    Json model;

    void SetUp() override {
        LiveOpsRunFixture::SetUp();
        WriteKit({{"cohort", "liveops0"}});
        Json flat = Json::parse(ShippedConfigText());
        flat["items"]["config_model_uri"] = server.Url("/m/");
        flat["items"]["wof_interval"] = 0;
        flat["items"]["wof_spins"] = 3;
        model = Json::parse(ShippedModelText());
        server.Serve("/p/b/config_1.dat", LoopbackServer::Lzf(flat.dump()));
        ServeModel();
        WriteConfigAdmin(server.Base());
    }
    void TearDown() override {
        server.Stop();
        LiveOpsRunFixture::TearDown();
    }
    void ServeModel() { server.Serve("/m/config_model_1.dat", LoopbackServer::Lzf(model.dump())); }
    void Script(const std::string& events) { LiveOpsRunFixture::Script(Json::parse("[" + events + "]")); }
    Json Run(int seconds, const std::string& extra = "") {
        return Report("--headless --seconds " + std::to_string(seconds) + " --seed 11" + RunFiles() + " " + extra);
    }
    // The shipped wheel table by slice index.
    std::map<int, Json> Slices() const {
        std::map<int, Json> out;
        for (const auto& table : model)
            if (table["name"] == "WheelReward")
                for (const auto& row : table["items"]) out[row["index"].get<int>()] = row;
        return out;
    }
};

}  // namespace

TEST_F(WheelRun, TheSecondVisitShowsTheSpinButtonAndThreeSpinsArePaidOnceAtHome) {
    Json first = Run(4);
    EXPECT_EQ(first["liveOps"]["chain"], "done");
    EXPECT_TRUE(first["wheels"].empty()) << "the first visit only starts the interval";

    Script(R"({"at": 0, "tap": "SpinMenuButton", "wait": 0.5},
              {"at": 0, "tap": "WheelSpinButton", "wait": 0.5},
              {"at": 0, "tap": "WheelCollectButton", "wait": 0.3})");
    Json second = Run(45, "--input " + input);
    ASSERT_EQ(second["wheels"].size(), 1u) << second.dump(1);
    const Json& showing = second["wheels"][0];
    EXPECT_EQ(showing["opener"], "home");
    EXPECT_EQ(showing["spins"], 3);
    EXPECT_EQ(showing["opened"], true);
    ASSERT_EQ(showing["results"].size(), 3u) << showing.dump();
    EXPECT_EQ(showing["paidWith"], 1);

    int xp = 0, points = 0;
    const auto slices = Slices();
    for (const auto& index : showing["results"]) {
        const Json& row = slices.at(index.get<int>());
        if (row["type"] == "xp") xp += row["value"].get<int>();
        if (row["type"] == "vorl") points += row["value"].get<int>();
    }
    EXPECT_EQ(second["playerData"]["xp"].get<int>() - first["playerData"]["xp"].get<int>(), xp);
    EXPECT_EQ(second["playerData"]["pendingXpReward"], 0) << "cashed in at home";
    // "treasure" is the active event: the counter takes the held points in.
    EXPECT_EQ(second["event"]["heldBonusPoints"], 0);
    EXPECT_EQ(second["event"]["bonusPoints"].get<int>() - first["event"]["bonusPoints"].get<int>(), points);
    EXPECT_EQ(second["log"]["errors"], 0) << second["log"].dump();
}

// The user at full size swallows chests; the match's wheel spins them after the match,
// and in this cohort they are paid once on the way home.
TEST_F(WheelRun, AnEventMatchsWheelIsPaidOnTheWayHome) {
    Json first = Run(4);
    // The continue taps wait until the wheel, which covers the game-over screen, is done.
    Script(R"({"at": 9, "dev": "Cheats.MaxSize"},
        {"at": 0, "tap": "WheelSpinButton", "wait": 0.5}, {"at": 0, "tap": "WheelCollectButton", "wait": 0.3},
        {"at": 0, "tap": "ContinueButton", "wait": 40}, {"at": 0, "tap": "NoThanks", "wait": 40},
        {"at": 0, "tap": "Decline", "wait": 0.5})");
    // Which match gives the user a chest depends on the bots; take the first seed that does.
    Json second;
    int spins = 0, found = 0;
    for (int seed : {6, 2, 10, 1, 3}) {
        found = seed;
        fs::remove_all(dataDir);
        first = Run(4);
        second = Run(140, "--dev --mode Event --autopilot --seed " + std::to_string(seed) + " --input " + input);
        ASSERT_EQ(second["matches"].size(), 1u);
        spins = second["matches"][0]["chests"]["spins"].get<int>();
        if (spins > 0) break;
    }
    ASSERT_GT(spins, 0) << "the user swallowed no chest in any match";
    ASSERT_EQ(second["wheels"].size(), 1u) << second.dump(1);
    const Json& showing = second["wheels"][0];
    EXPECT_EQ(showing["opener"], "eventMatch");
    EXPECT_EQ(showing["spins"], spins);
    EXPECT_EQ(showing["results"].size(), static_cast<size_t>(spins));
    EXPECT_EQ(showing["paidWith"], 1);
    EXPECT_EQ(second["scenes"].back(), "Home");
    int points = 0;
    const auto slices = Slices();
    for (const auto& index : showing["results"])
        if (slices.at(index.get<int>())["type"] == "vorl") points += slices.at(index.get<int>())["value"].get<int>();
    EXPECT_EQ(second["event"]["bonusPoints"].get<int>() - first["event"]["bonusPoints"].get<int>(), points);

    // A slice picture that is no plain file name: the wheel stays closed, the error is
    // logged and the way home goes on.
    for (auto& table : model)
        if (table["name"] == "WheelReward") table["items"][0]["icon"] = "../../xp";
    ServeModel();
    fs::remove_all(dataDir);
    Run(4);
    Json third = Run(140, "--dev --mode Event --autopilot --seed " + std::to_string(found) + " --input " + input);
    ASSERT_EQ(third["wheels"].size(), 1u);
    EXPECT_EQ(third["wheels"][0]["opened"], false);
    EXPECT_TRUE(third["wheels"][0]["results"].empty());
    // One error more than the run whose wheel opened (the developer tools log their own).
    EXPECT_EQ(third["log"]["errors"].get<int>(), second["log"]["errors"].get<int>() + 1);
    EXPECT_EQ(third["scenes"].back(), "Home");
}
