#pragma once
// Runs of the game binary with live operations on: a scratch folder per test case holding
// the kit that turns them on ("kit.json"), the settings file ("liveops.json"), the data
// folder ("data") and an input script ("input.json"), removed afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/Files.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestDataDir.h"

// A file's text, or "<missing>".
inline std::string ReadFile(const std::string& path) {
    auto t = engine::Files::ReadText(path);
    return t ? *t : "<missing>";
}

// The shipped copies of the flat configuration and of the configuration model.
inline std::string ShippedConfigText() {
    return ReadFile(std::string(VORL_SOURCE_DIR) + "/content/StreamingAssets/Data/Config/config_1.json");
}
inline std::string ShippedModelText() {
    return ReadFile(std::string(VORL_SOURCE_DIR) + "/content/StreamingAssets/Data/ConfigModel/config_model_1.json");
}

class LiveOpsRunFixture : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;

    std::string root, kit, liveops, dataDir, input;

    void SetUp() override {
        root = FreshTestDataDir("vorl-run");
        kit = root + "/kit.json";
        liveops = root + "/liveops.json";
        dataDir = root + "/data";
        input = root + "/input.json";
        WriteKit();
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // The kit: `doc` with live operations turned on.
    void WriteKit(Json doc = Json::object()) {
        doc["remoteItems"]["GeneralConfig"]["UseLiveOpsFeatures"] = true;
        std::ofstream(kit) << doc.dump();
    }
    // The settings file with the configuration's two addresses and one storage profile.
    void WriteConfigAdmin(const std::string& uri, const std::string& fallbackUri, const Json& profile) {
        Json admin = {{"ConfigAdminModel",
                       {{"ConfigUri", uri},
                        {"ConfigFallbackUri", fallbackUri},
                        {"ConfigVersion", 1},
                        {"Profiles", Json::array({profile})},
                        {"ProfileIndex", 0}}}};
        std::ofstream(liveops) << admin.dump();
    }
    // The same for a test server at `base`: "/p/b/config_1.dat" first, "/f/b/config_1.dat" after.
    void WriteConfigAdmin(const std::string& base) {
        WriteConfigAdmin(base + "/p/{0}/config_{1}.dat", base + "/f/{0}/config_{1}.dat", {{"Id", "test"}, {"S3Bucket", "b"}});
    }
    // The input script.
    void Script(const Json& events) { std::ofstream(input) << Json({{"events", events}}).dump(); }
    // " --kit ... --liveops ... --data-dir ...": the run's files.
    std::string RunFiles() const { return " --kit " + kit + " --liveops " + liveops + " --data-dir " + dataDir; }
    // One run that must end well; its report.
    Json Report(const std::string& args) {
        GameRun r = RunGame(args + " --report -");
        EXPECT_EQ(r.exitCode, 0) << r.out;
        Json j = Json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out;
        return j.is_discarded() ? Json() : j;
    }
};
