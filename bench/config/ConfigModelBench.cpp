// The configuration model: processing a 5 000-row document, and the A/B step over 200
// groups with their values and overrides.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/ABTManager.h"
#include "game/Config/ConfigManager.h"
#include "game/Config/ConfigModelManager.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/LiveOps.h"
#include "game/Config/SettingsResources.h"

using Json = nlohmann::ordered_json;
namespace Cfg = Quobix::Config;

namespace {

std::string Id(const char* prefix, int i) {
    std::string s(prefix);
    s += std::to_string(i);
    return s;
}

// Each inner pair starts with a string, so the JSON library reads the outer braces as an object
// and not as an array. The callers pass named arrays, which are copied into items once and then
// moved.
Json Table(const std::string& name, Json items) {
    return {{"name", name}, {"structure", Json::object()}, {"items", std::move(items)}};
}

// 5 000 rows: groups, values referring to them, rewards and wheel slices.
std::string BigModel() {
    // The loops below make 500 + 1500 + 2000 + 1000 = 5000 rows. BM_ProcessModel5000Rows repeats
    // that total by hand, so a changed loop bound must be followed there.
    Json groups = Json::array(), values = Json::array(), rewards = Json::array(), slices = Json::array();
    for (int i = 0; i < 500; ++i)
        groups.push_back({{"id", Id("g", i)}, {"active", true}, {"rolloutPercentage", 50},
                          {"languages", Json::array({"English", "French"})}, {"maxConfigVersion", 9}});
    // The remainder keeps each reference within the 500 groups, three values to a group: v7, v507
    // and v1007 all name g7.
    for (int i = 0; i < 1500; ++i)
        values.push_back({{"id", Id("v", i)}, {"group", Id("g", i % 500)}, {"active", true},
                          {"defaultValue", "1"}, {"groupValue", "2"}});
    for (int i = 0; i < 2000; ++i)
        rewards.push_back({{"id", Id("r", i)}, {"index", i}, {"cost", i * 5}, {"prefabId", "Gold"},
                           {"localeId", "TXT_REWARD"}});
    for (int i = 0; i < 1000; ++i)
        slices.push_back({{"id", Id("s", i)}, {"index", i}, {"type", "xp"}, {"value", 10.0 + i}});
    return Json::array({Table("ABTGroup", groups), Table("ABTValue", values), Table("Reward", rewards),
                        Table("WheelReward", slices)})
        .dump();
}

void BM_ProcessModel5000Rows(benchmark::State& state) {
    engine::Log::SetConsole(false);
    // Built and dumped before the loop, so the timing covers processing the finished text and not
    // making it.
    const std::string doc = BigModel();
    for (auto _ : state) benchmark::DoNotOptimize(Cfg::ConfigModelManager::ProcessConfigModelData(doc));
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ProcessModel5000Rows)->Unit(benchmark::kMillisecond);

void BM_ABTStep200Groups(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string dir = (std::filesystem::temp_directory_path() / "vorl-bench-abt").string();
    // The folder name is fixed, so whatever an interrupted run left there is cleared before the
    // preferences are opened on it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/resources");
    engine::Application::set_persistentDataPath(dir);
    engine::Application::set_streamingAssetsPath(dir + "/sa");
    engine::PlayerPrefs::Open(dir);
    Cfg::SettingsResources::SetFolder(dir + "/resources");
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the Init calls below.
    std::ofstream(dir + "/resources/ConfigAdminModel.json")
        << R"({"ConfigUri": "none", "ConfigFallbackUri": "none", "ConfigVersion": 1, "Profiles": [{"S3Bucket": "b"}]})";
    std::filesystem::create_directories(dir + "/sa/Data/Config");
    std::filesystem::create_directories(dir + "/sa/Data/ConfigModel");
    std::ofstream(dir + "/sa/Data/Config/config_1.json") << R"({"structure": {}, "items": {}})";
    Json groups = Json::array(), values = Json::array(), overrides = Json::array(), rewards = Json::array();
    // Each pass makes one linked set of rows. For i = 7, value v7 and override o7 both belong to
    // group g7, and o7 names the cost of Reward row r7, which starts at 10, with the value 7.
    for (int i = 0; i < 200; ++i) {
        const std::string g = Id("g", i);
        // The limits take in this run: version 1 lies within 1 to 9, and English, the device
        // language set below, is among the three listed.
        groups.push_back({{"id", g}, {"active", true}, {"rolloutPercentage", 50}, {"startDate", "2024-01-01T00:00:00Z"},
                          {"endDate", "2099-01-01"}, {"minConfigVersion", 1}, {"maxConfigVersion", 9},
                          {"languages", Json::array({"English", "French", "German"})}});
        values.push_back({{"id", Id("v", i)}, {"group", g}, {"active", true}, {"defaultValue", "a"},
                          {"groupValue", "b"}});
        overrides.push_back({{"id", Id("o", i)}, {"group", g}, {"active", true}, {"sheet", "Reward"},
                             {"itemId", Id("r", i)}, {"property", "cost"}, {"value", "7"}});
        rewards.push_back({{"id", Id("r", i)}, {"cost", 10}});
    }
    std::ofstream(dir + "/sa/Data/ConfigModel/config_model_1.json")
        << Json::array({Table("ABTGroup", groups), Table("ABTValue", values), Table("ABTOverride", overrides),
                        Table("Reward", rewards)})
               .dump();
    // Version 1 also stands in both config file names, the admin model and the Init call below;
    // change them together.
    engine::PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 1);
    Cfg::ConfigManager::Init();  // every source answers at once: no address is http(s)
    Cfg::ConfigModelManager::Init("none", 1);
    Cfg::ABTManager::SetDevice(Cfg::ABTManager::Device{"English", "android"});
    Cfg::ABTManager::Init(false);  // the first step draws and stores every group
    // The untimed call above takes the first draw, so the loop times the step repeated over groups
    // already stored.
    for (auto _ : state) {
        Cfg::ABTManager::Init(false);
        benchmark::DoNotOptimize(Cfg::ABTManager::Initialised());
    }
    Cfg::LiveOps::ResetAll();
    // The preferences were opened on this folder, so they are closed before it is removed.
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ABTStep200Groups)->Unit(benchmark::kMicrosecond);

}  // namespace
