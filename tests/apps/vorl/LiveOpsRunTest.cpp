// The game binary with live operations on, its documents served by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/LiveOpsRunFixture.h"
#include "tests/support/LoopbackServer.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Runs the game as a separate process and checks its JSON report, cache files and exit code
// against documents served by a loopback server. Flat links the two downloads: the flat
// configuration names the address from which the model is then fetched. Both the documents and the
// settings file must be in place before Run. State passes from one run to the next through
// dataDir, so in the first test the order of runs matters: one fills the cache, the next reads it,
// and the last starts without it.
class LiveOpsRun : public LiveOpsRunFixture {
protected:
    // Only the model address differs from the shipped text. The ordered JSON type keeps the keys
    // in their order, so repeated calls give the same string and the cached file can be compared
    // with it exactly.
    static std::string Flat(const std::string& modelBase) {
        Json doc = Json::parse(ShippedConfigText());
        doc["items"]["config_model_uri"] = modelBase;
        return doc.dump();
    }
    Json Run(const std::string& extra = "") {
        return Report("--headless --seconds 8 --seed 7" + RunFiles() + " " + extra)["liveOps"];
    }
    // Leaves "draw" out, because it goes from "new" to "stored" between runs while the membership
    // must stay the same.
    static std::vector<std::pair<std::string, bool>> Memberships(const Json& live) {
        std::vector<std::pair<std::string, bool>> out;
        for (auto& g : live["abTests"]["groups"]) out.emplace_back(g["id"], g["member"]);
        return out;
    }
};

}  // namespace

TEST_F(LiveOpsRun, FallbackThenCachesThenShippedCopies) {
    LoopbackServer server;
    server.Status("/p/b/config_1.dat", 404);
    server.Serve("/f/b/config_1.dat", LoopbackServer::Lzf(Flat(server.Url("/m/"))));
    server.Serve("/m/config_model_1.dat", LoopbackServer::Lzf(ShippedModelText()));
    WriteConfigAdmin(server.Base());

    Json first = Run();
    EXPECT_EQ(first["chain"], "done");
    EXPECT_EQ(first["config"]["source"], "fallback");
    // One attempt for the primary address, which answers 404, and one for the fallback.
    EXPECT_EQ(first["config"]["attempts"].size(), 2u);
    EXPECT_EQ(first["configModel"]["source"], "remote");
    EXPECT_EQ(first["configModel"]["version"], 1);
    EXPECT_EQ(first["configModel"]["rows"]["WheelReward"], 8);
    EXPECT_EQ(first["events"], Json::array({"treasure"}));
    ASSERT_EQ(first["abTests"]["groups"].size(), 2u);
    for (auto& g : first["abTests"]["groups"]) EXPECT_EQ(g["draw"], "new");
    EXPECT_EQ(first["abTests"]["overrides"], Json::array({"gold_milestone_cost"}));
    // The server's count runs on across game runs, so a 1 here and again after the second run
    // means that run sent no request.
    EXPECT_EQ(server.Requests("/m/config_model_1.dat"), 1);
    const std::string flatCache = ReadFile(dataDir + "/ConfigCache/config_1.json");
    const std::string modelCache = ReadFile(dataDir + "/ConfigCache/config_model_1.json");
    EXPECT_EQ(flatCache, Flat(server.Url("/m/")));
    EXPECT_EQ(modelCache, ShippedModelText());

    // Every address now serves bytes that are no LZF stream.
    for (const char* path : {"/p/b/config_1.dat", "/f/b/config_1.dat", "/m/config_model_1.dat"})
        server.Serve(path, std::string("\xe0\xff\x01garbage", 10));
    Json second = Run();
    EXPECT_EQ(second["chain"], "done");
    EXPECT_EQ(second["config"]["source"], "cache");
    EXPECT_EQ(second["configModel"]["source"], "cache");
    EXPECT_EQ(server.Requests("/m/config_model_1.dat"), 1) << "the stored version is current: no model request";
    for (auto& g : second["abTests"]["groups"]) EXPECT_EQ(g["draw"], "stored");
    EXPECT_EQ(Memberships(second), Memberships(first));
    // Failed downloads must leave the good copies as they were, byte for byte.
    EXPECT_EQ(ReadFile(dataDir + "/ConfigCache/config_1.json"), flatCache);
    EXPECT_EQ(ReadFile(dataDir + "/ConfigCache/config_model_1.json"), modelCache);

    // A fresh folder and nobody answering.
    server.Stop();
    // With the folder left in place the cache would answer before the shipped copies.
    fs::remove_all(dataDir);
    Json third = Run();
    EXPECT_EQ(third["chain"], "done");
    EXPECT_EQ(third["config"]["source"], "shipped");
    EXPECT_EQ(third["configModel"]["source"], "shipped");
    EXPECT_EQ(third["events"], Json::array({"treasure"}));
}

TEST_F(LiveOpsRun, AMatchStartedAtOnceStillFinishesTheChainWithLateAnswers) {
    LoopbackServer server;
    server.Serve("/p/b/config_1.dat", LoopbackServer::Lzf(Flat(server.Url("/m/"))));
    server.Serve("/m/config_model_1.dat", LoopbackServer::Lzf(ShippedModelText()));
    server.DelayAll(0.3);
    WriteConfigAdmin(server.Base());
    Json live = Run("--mode Timer --autopilot");
    EXPECT_EQ(live["chain"], "done");
    EXPECT_EQ(live["config"]["source"], "primary") << live.dump(1);
    EXPECT_EQ(live["configModel"]["source"], "remote") << live.dump(1);
}

TEST_F(LiveOpsRun, AMalformedSettingsFileExitsWithCodeTwo) {
    // One text that is not JSON, then valid JSON with a wrong type at the root, the section, the
    // version and a profile.
    const char* files[] = {"{not json", "[]", R"({"ConfigAdminModel": 3})", R"({"ConfigAdminModel": {"ConfigVersion": "1"}})",
                           R"({"ConfigAdminModel": {"Profiles": [1]}})"};
    for (const char* text : files) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the game starts.
        std::ofstream(liveops) << text;
        GameRun r = RunGame("--headless --seconds 1 --liveops " + liveops + " --data-dir " + dataDir);
        EXPECT_EQ(r.exitCode, 2) << text;
    }
    GameRun missing = RunGame("--headless --seconds 1 --liveops " + root + "/none.json --data-dir " + dataDir);
    EXPECT_EQ(missing.exitCode, 2);
}
