// The flat configuration: its sources in order, the faults each source can have, the
// settings resource, and typed reading.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "engine/core/Log.h"
#include "tests/game/Config/LiveOpsFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class ConfigManagerTest : public LiveOpsTest {
protected:
    LoopbackServer server;
    Outcome outcome;

    void StartLoad() {
        ListenFlat(outcome);
        Cfg::ConfigManager::Init();
    }
    bool Finish() { return RunUntil([&] { return outcome.done(); }); }
    std::string CachePath() const { return Cfg::ConfigUtils::GetCachedConfigFileUri(1); }
};

}  // namespace

TEST_F(ConfigManagerTest, EachFaultOfThePrimaryFallsBackToTheFallbackWhichAloneIsCached) {
    const std::string good = FlatDoc("treasure");
    const std::string big(1200 * 1024, 'x');
    struct Case {
        const char* fault;
        std::function<void(LoopbackServer&)> serve;
    };
    const Case cases[] = {
        {"404", [](LoopbackServer& s) { s.Status("/p/bucket/config_1.dat", 404); }},
        {"500", [](LoopbackServer& s) { s.Status("/p/bucket/config_1.dat", 500); }},
        {"stall past the time-out", [&](LoopbackServer& s) { s.Hold("/p/bucket/config_1.dat", LoopbackServer::Lzf(good)); }},
        {"cut body", [&](LoopbackServer& s) { s.Cut("/p/bucket/config_1.dat", LoopbackServer::Lzf(good), 10); }},
        {"not LZF", [](LoopbackServer& s) { s.Serve("/p/bucket/config_1.dat", "{\"plain\": \"json, not lzf\"}\xff\xff"); }},
        {"wrong JSON shape",
         [](LoopbackServer& s) { s.Serve("/p/bucket/config_1.dat", LoopbackServer::Lzf("[{\"items\": 1}]")); }},
        {"empty body", [](LoopbackServer& s) { s.Serve("/p/bucket/config_1.dat", ""); }},
        {"over the cap", [&](LoopbackServer& s) { s.Serve("/p/bucket/config_1.dat", big); }},
        {"redirect to a file", [](LoopbackServer& s) { s.Redirect("/p/bucket/config_1.dat", "file:///etc/passwd"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Cfg::LiveOps::ResetAll();
        std::filesystem::remove_all(Cfg::ConfigUtils::ConfigCachePath());
        outcome = {};
        LoopbackServer fresh;
        c.serve(fresh);
        fresh.Serve("/f/bucket/config_1.dat", LoopbackServer::Lzf(good));
        WriteAdmin(fresh.Url("/p/{0}/config_{1}.dat"), fresh.Url("/f/{0}/config_{1}.dat"));
        StartLoad();
        ASSERT_TRUE(RunUntil([&] { return outcome.done(); }, 200));
        EXPECT_EQ(outcome.inits, 1);
        EXPECT_EQ(outcome.count(), 1);
        EXPECT_EQ(Cfg::ConfigManager::Report().source, "fallback");
        ASSERT_EQ(Cfg::ConfigManager::Report().attempts.size(), 2u);
        EXPECT_NE(Cfg::ConfigManager::Report().attempts[0].outcome, "ok");
        EXPECT_EQ(Read(CachePath()), good) << "only the document that processed is cached";
        EXPECT_EQ(fresh.Requests("/p/bucket/config_1.dat"), 1);
        EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyString("active_event", ""), "treasure");
        if (std::string(c.fault) == "stall past the time-out") fresh.Release("/p/bucket/config_1.dat");
        fresh.Stop();
    }
}

TEST_F(ConfigManagerTest, BothAddressesBadLoadTheCacheAndLeaveItAsItWas) {
    const std::string cached = FlatDoc("cached_event") + "\n";
    Write(CachePath(), cached);
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigFileUri(1), FlatDoc("shipped_event"));
    server.Status("/p", 404);
    // Expands and parses, but is no flat document: never cached.
    server.Serve("/f", LoopbackServer::Lzf("{\"items\": {\"active_event\": \"bad\"}}"));
    WriteAdmin(server.Url("/p"), server.Url("/f"));
    StartLoad();
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Cfg::ConfigManager::Report().source, "cache");
    EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyString("active_event", ""), "cached_event");
    EXPECT_EQ(Read(CachePath()), cached) << "byte for byte";
}

TEST_F(ConfigManagerTest, WithoutACacheTheShippedCopyLoadsAndIsCached) {
    const std::string shipped = FlatDoc("shipped_event");
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigFileUri(1), shipped);
    server.Status("/p", 500);
    server.Status("/f", 404);
    WriteAdmin(server.Url("/p"), server.Url("/f"));
    StartLoad();
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Cfg::ConfigManager::Report().source, "shipped");
    EXPECT_EQ(Read(CachePath()), shipped);
}

TEST_F(ConfigManagerTest, ACacheThatDoesNotProcessIsReplacedByTheShippedCopy) {
    LogCapture log;
    const std::string shipped = FlatDoc("shipped_event");
    Write(CachePath(), "{\"structure\": []}");
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigFileUri(1), shipped);
    WriteAdmin(server.Url("/p"), server.Url("/f"));
    StartLoad();
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Cfg::ConfigManager::Report().source, "shipped");
    EXPECT_EQ(Read(CachePath()), shipped);
    EXPECT_TRUE(log.Contains("the cached config does not process", LogLevel::Warning));
}

TEST_F(ConfigManagerTest, NoSourceAtAllEndsInOneError) {
    WriteAdmin(server.Url("/p"), server.Url("/f"));
    StartLoad();
    ASSERT_TRUE(Finish());
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"missing streaming assets config file"});
    EXPECT_FALSE(Cfg::ConfigManager::Initialised());
    EXPECT_FALSE(Cfg::ConfigManager::HasConfigProperty("active_event"));
}

TEST_F(ConfigManagerTest, BadSettingsEndTheLoadWithAnError) {
    struct Case {
        const char* what;
        std::string resource;  // empty: no file
    };
    const Case cases[] = {
        {"missing", ""},
        {"not JSON", "{ConfigUri"},
        {"a field of the wrong kind", R"({"ConfigUri": 3, "Profiles": [{"S3Bucket": "b"}]})"},
        {"no profiles", R"({"ConfigUri": "http://127.0.0.1:1/{1}", "ConfigVersion": 1, "Profiles": []})"},
        {"index outside the profiles",
         R"({"ConfigUri": "http://127.0.0.1:1/{1}", "Profiles": [{"S3Bucket": "b"}], "ProfileIndex": 3})"},
        {"negative version", R"({"ConfigUri": "http://127.0.0.1:1/{1}", "ConfigVersion": -1, "Profiles": [{}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg::LiveOps::ResetAll();
        outcome = {};
        std::filesystem::remove(resources + "/ConfigAdminModel.json");
        if (!c.resource.empty()) Write(resources + "/ConfigAdminModel.json", c.resource);
        StartLoad();
        EXPECT_EQ(outcome.errors.size(), 1u) << "reported at once, so the chain completes";
        EXPECT_EQ(outcome.inits, 0);
    }
}

TEST_F(ConfigManagerTest, APackageStreamingRootWaitsTenSecondsNotThree) {
    server.Hold("/sa/Data/Config/config_1.json", FlatDoc("packaged"));
    engine::Application::set_streamingAssetsPath(server.Url("/sa"));
    WriteAdmin("http://127.0.0.1:1/p", "http://127.0.0.1:1/f");
    StartLoad();
    // Past the remote time-out on the engine clock, the package answers.
    const double start = engine::FrameLoop::realtime();
    RunUntil([&] { return engine::FrameLoop::realtime() - start > 5.0; }, 400);
    EXPECT_FALSE(outcome.done());
    server.Release("/sa/Data/Config/config_1.json");
    ASSERT_TRUE(Finish());
    EXPECT_EQ(outcome.inits, 1);
    EXPECT_EQ(Cfg::ConfigManager::Report().source, "shipped");
    EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyString("active_event", ""), "packaged");
}

namespace {
// A number format with a decimal comma, as a device set to German would use.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};
}  // namespace

TEST_F(ConfigManagerTest, ItemsAreTypedByTheirStructureWhateverTheDeviceNumberFormat) {
    // Put back even when an assertion ends the test early, so later tests read numbers as usual.
    struct Restore {
        std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
        const char* cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        ~Restore() {
            if (cLocale) std::setlocale(LC_NUMERIC, "C");
            std::locale::global(previous);
        }
    } restore;
    LogCapture log;
    std::string doc = FlatDoc({{"b_true", "bool"},
                               {"b_TRUE", "bool"},
                               {"b_yes", "bool"},
                               {"i_12", "int"},
                               {"i_text", "int"},
                               {"i_12_0", "int"},
                               {"f_10", "float"},
                               {"f_text", "float"},
                               {"i_bad", "int"},
                               {"s_other", "text"}},
                              {{"b_true", true},
                               {"b_TRUE", "TRUE"},
                               {"b_yes", "yes"},
                               {"i_12", 12},
                               {"i_text", "12"},
                               {"i_12_0", 12.0},
                               {"f_10", 10},
                               {"f_text", "10.5"},
                               {"i_bad", "10.5"},
                               {"s_other", 7},
                               {"untyped", 1}});
    std::vector<std::pair<std::string, Cfg::ConfigManager::Value>> map;
    ASSERT_TRUE(Cfg::ConfigManager::ProcessConfigData(doc, map));
    std::map<std::string, Cfg::ConfigManager::Value> got(map.begin(), map.end());
    EXPECT_EQ(got.at("b_true"), Cfg::ConfigManager::Value(true));
    EXPECT_EQ(got.at("b_TRUE"), Cfg::ConfigManager::Value(true));
    EXPECT_FALSE(got.count("b_yes"));
    EXPECT_EQ(got.at("i_12"), Cfg::ConfigManager::Value(12));
    EXPECT_EQ(got.at("i_text"), Cfg::ConfigManager::Value(12));
    EXPECT_EQ(got.at("i_12_0"), Cfg::ConfigManager::Value(12));
    EXPECT_EQ(got.at("f_10"), Cfg::ConfigManager::Value(10.f));
    EXPECT_EQ(got.at("f_text"), Cfg::ConfigManager::Value(10.5f));
    EXPECT_FALSE(got.count("i_bad"));
    EXPECT_EQ(got.at("s_other"), Cfg::ConfigManager::Value(std::string("7")));
    EXPECT_FALSE(got.count("untyped"));
    EXPECT_TRUE(log.Contains("[ConfigUtils.GetConfigTypedValue] stringValue yes is not of type bool", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[ConfigManager.ProcessConfigData] config property untyped type is missing",
                             LogLevel::Warning));
    // Written back the same way.
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Quobix::Reflection::Value(10.5f), false, false), "10.5");
}

TEST_F(ConfigManagerTest, AnAbsentNumberKeyIsLoggedAndTakesTheReadersDefault) {
    LoadShippedFlat(1);
    LogCapture log;
    EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyInt("wof_interval", 5), 5);
    EXPECT_TRUE(log.Contains("[ConfigManager.GetConfigProperty] missing config property wof_interval", LogLevel::Error));
    EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyString("active_event", ""), "treasure");
    EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyInt("config_model_version", 0), 1);
    EXPECT_FLOAT_EQ(Cfg::ConfigManager::GetConfigPropertyFloat("config_model_version", 0), 1.f);
    EXPECT_EQ(Cfg::ConfigManager::GetConfigPropertyInt("active_event", 9), 9) << "text that is no number";
}

TEST_F(ConfigManagerTest, AddressesInLogsAndReportsCarryNoCredentialsOrQueryValues) {
    EXPECT_EQ(Cfg::RemoteDocument::Redact("https://user:secret@host.invalid/a/b.dat?sig=abc&x=1#f"),
              "https://host.invalid/a/b.dat?sig=...&x=...");
    EXPECT_EQ(Cfg::RemoteDocument::Redact("http://127.0.0.1:80/p"), "http://127.0.0.1:80/p");
}
