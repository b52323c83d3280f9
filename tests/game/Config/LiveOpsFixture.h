/*
 * Gives each live-operations test a folder tree of its own, with separate places for shipped
 * copies and settings, and drives the managers through real frames. A test typically writes the
 * settings resource and a document, subscribes an Outcome, starts a manager and calls RunUntil
 * until a signal arrives. The managers, the settings folder and the tuning flag are shared by the
 * whole process, so state is reset both before and after a test. LoadShippedFlat and
 * LoadShippedModel pack that sequence into one call for tests that need a loaded configuration as
 * their starting point.
 */
#pragma once
// A data folder, settings and shipped copies of the test's own, live-operation features
// on, and every live-operations manager empty before and after each test.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Files.h"
#include "game/Config/ABTManager.h"
#include "game/Config/ConfigManager.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/LiveOps.h"
#include "game/Config/RemoteDocument.h"
#include "game/Config/SettingsResources.h"
#include "game/foundation/Tuning.h"
#include "tests/support/DataDirTest.h"
#include "tests/support/LoopbackServer.h"

using Json = nlohmann::ordered_json;
namespace Cfg = Quobix::Config;

class LiveOpsTest : public DataDirTest {
protected:
    LiveOpsTest() : DataDirTest("vorl-liveops") {}

    std::string shippedRoot;  // streaming assets
    std::string resources;

    // The base setup runs before any path is built from the inherited dir. Both folders exist
    // before the application and the settings resources are pointed at them.
    void BeforeEach() override {
        DataDirTest::BeforeEach();
        Cfg::LiveOps::ResetAll();
        Cfg::SettingsResources::ClearOverrides();
        shippedRoot = dir + "/StreamingAssets";
        resources = dir + "/resources";
        std::filesystem::create_directories(shippedRoot);
        std::filesystem::create_directories(resources);
        engine::Application::set_streamingAssetsPath(shippedRoot);
        Cfg::SettingsResources::SetFolder(resources);
        Tuning::Defaults().generalConfig.UseLiveOpsFeatures = true;
    }
    // Requests are aborted before the managers are reset, so an answer still on its way does not
    // arrive at a manager that has just been emptied. The base teardown comes last, mirroring the
    // setup.
    void AfterEach() override {
        engine::WebRequests::AbortAll();
        Cfg::LiveOps::ResetAll();
        // A test may have set its own device or draw, and BeforeEach does not name either, so both
        // are put back here.
        Cfg::ABTManager::SetDevice(std::nullopt);
        Cfg::ABTManager::SetDraw(nullptr);
        Cfg::SettingsResources::SetFolder("");
        Tuning::Defaults().generalConfig.UseLiveOpsFeatures = false;
        DataDirTest::AfterEach();
    }

    static void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the caller goes on. Binary mode keeps line ends as given, which
        // byte-for-byte comparisons rely on.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The marker text keeps an absent file apart from an empty one, which reads as "".
    static std::string Read(const std::string& path) {
        auto t = engine::Files::ReadText(path);
        return t ? *t : std::string("<missing>");
    }

    // The settings resource with both addresses and the version.
    void WriteAdmin(const std::string& primary, const std::string& fallback, int version = 1) {
        Json admin = {{"ConfigUri", primary},
                      {"ConfigFallbackUri", fallback},
                      {"ConfigVersion", version},
                      {"Profiles", Json::array({{{"Id", "test"}, {"S3Bucket", "bucket"}}})},
                      {"ProfileIndex", 0}};
        Write(resources + "/ConfigAdminModel.json", admin.dump());
    }

    // The inner lists are pairs that start with a string, so the JSON library builds an object and
    // not an array. The ordered type keeps the keys as written: name, structure, items.
    static std::string FlatDoc(const Json& structure, const Json& items) {
        return Json({{"name", "Config"}, {"structure", structure}, {"items", items}}).dump();
    }
    // Structure gives the type of a field and items its value under the same key, so a field added
    // here belongs in both lists.
    static std::string FlatDoc(const std::string& activeEvent = "treasure", const std::string& modelUri = "",
                               int modelVersion = 1) {
        return FlatDoc({{"config_model_uri", "string"}, {"config_model_version", "int"}, {"active_event", "string"}},
                       {{"config_model_uri", modelUri},
                        {"config_model_version", modelVersion},
                        {"active_event", activeEvent}});
    }

    // Runs frames until `done` or `frames` have passed.
    static bool RunUntil(const std::function<bool()>& done, int frames = 400) {
        // The condition is tested before each frame, so one that already holds runs no frame, and
        // once more on return, so success in the last frame counts. The default of 400 frames at
        // 1/30 second is about 13.3 seconds of game time.
        for (int i = 0; i < frames && !done(); ++i) engine::FrameLoop::RunFrame(1.0 / 30);
        return done();
    }

    // Listens to the flat configuration's outcome.
    struct Outcome {
        int inits = 0;
        std::vector<std::string> errors;
        // An error also ends the wait, so a failed load shows up at once and does not use up the
        // whole frame limit.
        bool done() const { return inits + static_cast<int>(errors.size()) > 0; }
        int count() const { return inits + static_cast<int>(errors.size()); }
    };
    // The handlers keep a reference to the caller's Outcome, so it has to live as long as they
    // stay subscribed.
    void ListenFlat(Outcome& o) {
        Cfg::ConfigManager::OnInit().Subscribe([&o] { ++o.inits; });
        Cfg::ConfigManager::OnError().Subscribe([&o](std::string e) { o.errors.push_back(std::move(e)); });
    }
    void ListenModel(Outcome& o) {
        Cfg::ConfigModelManager::OnInit().Subscribe([&o] { ++o.inits; });
        Cfg::ConfigModelManager::OnError().Subscribe([&o](std::string e) { o.errors.push_back(std::move(e)); });
    }

    // A flat configuration loaded from its shipped copy (no address answers).
    void LoadShippedFlat(int version) {
        WriteAdmin("http://127.0.0.1:1/p_{1}", "http://127.0.0.1:1/f_{1}", version);
        Write(Cfg::ConfigUtils::GetStreamingAssetConfigFileUri(version), FlatDoc());
        Outcome o;
        ListenFlat(o);
        Cfg::ConfigManager::Init();
        ASSERT_TRUE(RunUntil([&] { return o.done(); }));
        ASSERT_EQ(o.inits, 1);
        // The handlers refer to the local Outcome, so they are removed before it goes out of
        // scope. Clear drops other subscribers too, so a test should subscribe after this helper.
        Cfg::ConfigManager::OnInit().Clear();
        Cfg::ConfigManager::OnError().Clear();
    }

    // Processes a model document at once (no load); the model counts as initialised
    // only through a load, so the A/B tests load it from a shipped copy instead.
    void LoadShippedModel(const std::string& doc, int version = 1) {
        Write(Cfg::ConfigUtils::GetStreamingAssetConfigModelFileUri(version), doc);
        // The stored version, the shipped file's name and the argument to Init all carry the same
        // number when the load begins.
        engine::PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, version);
        Outcome o;
        ListenModel(o);
        Cfg::ConfigModelManager::Init("http://127.0.0.1:1/", version);
        ASSERT_TRUE(RunUntil([&] { return o.done(); }));
        ASSERT_EQ(o.inits, 1) << (o.errors.empty() ? "" : o.errors[0]);
        Cfg::ConfigModelManager::OnInit().Clear();
        Cfg::ConfigModelManager::OnError().Clear();
    }

public:
    static Json Table(const std::string& name, Json items, Json structure = Json::object()) {
        return {{"name", name}, {"structure", structure}, {"items", std::move(items)}};
    }
};
