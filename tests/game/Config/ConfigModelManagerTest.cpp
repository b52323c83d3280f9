// The configuration model: which version is fetched and from where, the processing of
// tables into records, the queries, writing one field by column and serialising.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/Model/CMABTOverride.h"
#include "game/Config/Model/CMABTValue.h"
#include "game/Config/Model/CMReward.h"
#include "game/Config/Model/CMWheelReward.h"
#include "game/foundation/Links.h"
#include "tests/game/Config/LiveOpsFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using namespace Quobix::Config::Model;

namespace {

Json Groups() {
    return LiveOpsTest::Table("ABTGroup", Json::array({{{"id", "g1"}, {"active", true}, {"rolloutPercentage", 100}}}));
}
Json Rewards(int goldCost = 60) {
    return LiveOpsTest::Table(
        "Reward", Json::array({{{"id", "blue"}, {"index", 0}, {"cost", 20}, {"prefabId", "Blue"}},
                               {{"id", "gold"}, {"index", 1}, {"cost", goldCost}, {"prefabId", "Gold"}},
                               {{"id", "skin"}, {"index", 2}, {"cost", 90}, {"type", 1}, {"rewardId", 5},
                                {"prefabId", "Skin"}}}));
}
std::string Doc(std::initializer_list<Json> tables) {
    Json doc = Json::array();
    for (const Json& t : tables) doc.push_back(t);
    return doc.dump();
}

class ConfigModelManagerTest : public LiveOpsTest {
protected:
    LoopbackServer server;
    Outcome outcome;

    void Init(int version) {
        ListenModel(outcome);
        Cfg::ConfigModelManager::Init(server.Url("/model/"), version);
    }
    bool Finish() { return RunUntil([&] { return outcome.done(); }); }
    static int StoredVersion() { return PlayerPrefs::GetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 0); }
    std::string ModelPath(int v) const { return "/model/config_model_" + std::to_string(v) + ".dat"; }
};

}  // namespace

TEST_F(ConfigModelManagerTest, AStoredVersionThatMatchesLoadsLocallyWithoutAsking) {
    const std::string cached = Doc({Rewards(33)});
    Write(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4), cached);
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigModelFileUri(4), Doc({Rewards(44)}));
    PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 4);
    server.Serve(ModelPath(4), LoopbackServer::Lzf(Doc({Rewards(55)})));
    Init(4);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(server.TotalRequests(), 0);
    EXPECT_EQ(Cfg::ConfigModelManager::Report().source, "cache");
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->cost, 33);
    EXPECT_EQ(Read(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4)), cached);
}

TEST_F(ConfigModelManagerTest, ANewVersionWhoseDownloadFailsLoadsTheShippedCopyAndStoresItsVersion) {
    const std::string shipped = Doc({Rewards(44)});
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigModelFileUri(4), shipped);
    PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 3);
    server.Status(ModelPath(4), 404);
    Init(4);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(server.Requests(ModelPath(4)), 1);
    EXPECT_EQ(Cfg::ConfigModelManager::Report().source, "shipped");
    EXPECT_EQ(StoredVersion(), 4);
    EXPECT_EQ(Read(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4)), shipped);
}

TEST_F(ConfigModelManagerTest, ADownloadIsCachedAndItsVersionStoredOnlyOnceItProcessed) {
    PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 3);
    // Expands and parses, but a cell does not convert: the source fails, and with no
    // local copy of version 4 the load fails.
    server.Serve(ModelPath(4), LoopbackServer::Lzf(Doc({Table("Reward", Json::array({{{"id", "x"}, {"cost", "lots"}}}))})));
    Init(4);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(outcome.errors, std::vector<std::string>{"missing streaming assets config model file"});
    EXPECT_EQ(StoredVersion(), 3);
    EXPECT_FALSE(engine::Files::Exists(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4)));

    // The next run finds the shipped copy and stores its version.
    Cfg::LiveOps::ResetAll();
    outcome = {};
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigModelFileUri(4), Doc({Rewards(44)}));
    Init(4);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Cfg::ConfigModelManager::Report().source, "shipped");
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->cost, 44);
    EXPECT_EQ(StoredVersion(), 4);
}

TEST_F(ConfigModelManagerTest, AMatchingVersionWithoutUsableLocalCopyDownloadsOnceBeforeGivingUp) {
    PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 4);
    Write(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4), "[1]");
    server.Serve(ModelPath(4), LoopbackServer::Lzf(Doc({Rewards(77)})));
    Init(4);
    ASSERT_TRUE(Finish());
    ASSERT_EQ(outcome.inits, 1);
    EXPECT_EQ(Cfg::ConfigModelManager::Report().source, "remote");
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->cost, 77);

    Cfg::LiveOps::ResetAll();
    outcome = {};
    std::filesystem::remove_all(Cfg::ConfigUtils::ConfigCachePath());
    server.Status(ModelPath(4), 500);
    Init(4);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.count(), 1);
    EXPECT_EQ(server.Requests(ModelPath(4)), 2) << "one request per load, no more";
}

TEST_F(ConfigModelManagerTest, ACacheThatDoesNotProcessIsReplacedByTheShippedCopyWithoutAsking) {
    PlayerPrefs::SetInt(Cfg::ConfigModelManager::VersionPlayerPrefKey, 4);
    Write(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4), "[1]");
    const std::string shipped = Doc({Rewards(44)});
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigModelFileUri(4), shipped);
    server.Serve(ModelPath(4), LoopbackServer::Lzf(Doc({Rewards(55)})));
    Init(4);
    ASSERT_TRUE(Finish());
    ASSERT_EQ(outcome.inits, 1);
    EXPECT_EQ(Cfg::ConfigModelManager::Report().source, "shipped");
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->cost, 44);
    EXPECT_EQ(server.TotalRequests(), 0);
    EXPECT_EQ(Read(Cfg::ConfigUtils::GetCachedConfigModelFileUri(4)), shipped);
}

TEST_F(ConfigModelManagerTest, OnlyWebAddressesAndNonNegativeVersionsAreUsed) {
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigModelFileUri(2), Doc({Rewards()}));
    ListenModel(outcome);
    Cfg::ConfigModelManager::Init("file:///etc/", 2);
    ASSERT_TRUE(Finish());
    EXPECT_EQ(Cfg::ConfigModelManager::Report().source, "shipped");
    EXPECT_EQ(Cfg::ConfigModelManager::Report().requests, 0);

    Cfg::LiveOps::ResetAll();
    outcome = {};
    Write(dir + "/x/config_model_-1.json", Doc({Rewards()}));
    Init(-1);
    EXPECT_EQ(outcome.errors.size(), 1u) << "reported at once";
    EXPECT_EQ(server.TotalRequests(), 0);
}

TEST_F(ConfigModelManagerTest, TablesBecomeRecordsWithTheirFaultsHandledRowByRow) {
    LogCapture log;
    std::string doc = Doc({
        Table("Mystery", Json::array({{{"id", "m"}}})),
        Table("ABTGroup",
              Json::array({{{"id", "g1"}, {"active", true}, {"languages", "en"}, {"minConfigVersion", 2.5},
                            {"maxConfigVersion", 3.5}},
                           {{"id", "g2"}, {"languages", Json::array({"en", "fr"})}},
                           {{"id", ""}, {"active", true}},
                           nullptr,
                           {{"id", "g1"}, {"active", false}, {"minConfigVersion", 9}}})),
        Table("ABTValue", Json::array({{{"id", "v1"}, {"group", "g1"}, {"defaultValue", "d"}},
                                       {{"id", "v1"}, {"group", "g2"}, {"defaultValue", "second"}},
                                       {{"id", "v2"}, {"group", "nope"}},
                                       {{"id", "v3"}, {"group", "g2"}, {"unknownColumn", 1}}})),
    });
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(doc));
    EXPECT_TRUE(log.Contains("[ConfigModelManager.ProcessConfigModelItem] Quobix.Config.Model.CMMystery class is missing",
                             LogLevel::Error));
    auto groups = Cfg::ConfigModelManager::GetConfigModel<CMABTGroup>();
    ASSERT_EQ(groups.size(), 2u) << "the empty id is dropped, the duplicate keeps the first row";
    auto g1 = groups.Find("g1");
    EXPECT_TRUE(g1->active);
    EXPECT_EQ(g1->minConfigVersion, 2) << "2.5 to even";
    EXPECT_EQ(g1->maxConfigVersion, 4) << "3.5 to even";
    EXPECT_EQ(g1->languages, std::vector<std::string>{"en"}) << "a scalar becomes an array";
    EXPECT_EQ(groups.Find("g2")->languages, (std::vector<std::string>{"en", "fr"}));
    EXPECT_TRUE(log.Contains("[ConfigModelManager.ProcessConfigModelItem] duplicated item g1", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[ConfigModelManager.ProcessConfigModelItem] missing data in ABTGroup, row 3",
                             LogLevel::Warning));

    auto values = Cfg::ConfigModelManager::GetConfigModel<CMABTValue>();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.Find("v1")->group, g1) << "the duplicate never changes the first row's reference";
    EXPECT_EQ(values.Find("v1")->defaultValue, "d");
    EXPECT_EQ(values.Find("v2")->group, nullptr);
    EXPECT_TRUE(log.Contains("[ConfigModelManager.ProcessConfigModelItemReferences] group reference is missing for "
                             "Quobix.Config.Model.CMABTValue object with id v2",
                             LogLevel::Warning));
    EXPECT_FALSE(Cfg::ConfigModelManager::GetConfigModel<CMReward>()) << "no table of that type";
}

namespace {
// Two reference fields whose names run into the next key part without separators:
// ("ref", id "a1") and ("refa", id "1") would share the key "...refa1".
struct Pair : Quobix::Config::Model::IConfigModel {
    std::string id;
    std::shared_ptr<CMABTGroup> ref;
    std::shared_ptr<CMABTGroup> refa;
    const std::string& Id() const override { return id; }
    static const Quobix::Reflection::TypeInfo& StaticType() {
        static const auto t = Quobix::Reflection::TypeBuilder<Pair>("CMPair", "Quobix.Config.Model.CMPair")
                                  .Field("id", &Pair::id)
                                  .Field("ref", &Pair::ref)
                                  .Field("refa", &Pair::refa)
                                  .Build();
        return t;
    }
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};
}  // namespace

TEST_F(ConfigModelManagerTest, ReferenceCellsOfDifferentRowsNeverShareAKey) {
    Cfg::ConfigModelManager::RegisterRecordType(Pair::StaticType());
    std::string doc = Doc({Table("ABTGroup", Json::array({{{"id", "x"}}, {{"id", "y"}}})),
                           Table("Pair", Json::array({{{"id", "a1"}, {"ref", "x"}}, {{"id", "1"}, {"refa", "y"}}}))});
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(doc));
    auto pairs = Cfg::ConfigModelManager::GetConfigModel<Pair>();
    ASSERT_EQ(pairs.size(), 2u);
    ASSERT_TRUE(pairs.Find("a1")->ref);
    EXPECT_EQ(pairs.Find("a1")->ref->id, "x");
    EXPECT_EQ(pairs.Find("a1")->refa, nullptr);
    ASSERT_TRUE(pairs.Find("1")->refa);
    EXPECT_EQ(pairs.Find("1")->refa->id, "y");
    EXPECT_EQ(pairs.Find("1")->ref, nullptr);
}

TEST_F(ConfigModelManagerTest, AMalformedDocumentFailsAndLeavesTheLoadedTables) {
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(Doc({Rewards()})));
    LogCapture log;
    const std::string bad[] = {
        "{}",
        "[3]",
        Doc({Table("Reward", Json::object())}),
        Doc({{{"name", ""}, {"structure", Json::object()}, {"items", Json::array()}}}),
        Doc({{{"name", "Reward"}, {"items", Json::array()}}}),
        Doc({Table("Reward", Json::array({{{"id", "x"}, {"cost", Json::array({1})}}}))}),
    };
    for (const std::string& text : bad) {
        EXPECT_FALSE(Cfg::ConfigModelManager::ProcessConfigModelData(text)) << text;
        EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModel<CMReward>().size(), 3u) << text;
    }
    EXPECT_TRUE(log.Contains("[ConfigModelManager.ProcessConfigModelData] configModelItem is not Dictionary<string, object>",
                             LogLevel::Error));
}

TEST_F(ConfigModelManagerTest, SetConfigModelObjectWritesOneFieldByColumnOrRefuses) {
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(
        Doc({Groups(), Rewards(),
             Table("ABTValue", Json::array({{{"id", "v"}, {"group", "g1"}}}))})));
    LogCapture log;
    EXPECT_TRUE(Cfg::ConfigModelManager::SetConfigModelObject("Reward", "gold", "cost", "50"));
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->Cost(), 50);
    EXPECT_TRUE(Cfg::ConfigModelManager::SetConfigModelObject("Reward", "gold", "prefabId", "Skin"));
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->TemplateId(), "Skin");
    struct Refusal {
        const char* table;
        const char* id;
        const char* column;
        const char* value;
    };
    const Refusal refusals[] = {
        {"Reward", "nope", "cost", "1"},       {"Reward", "gold", "templateId", "X"}, {"Reward", "gold", "id", "x"},
        {"ABTValue", "v", "group", "g1"},      {"Reward", "gold", "cost", "lots"},    {"Mystery", "gold", "cost", "1"},
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(Cfg::ConfigModelManager::SetConfigModelObject(r.table, r.id, r.column, r.value))
            << r.table << "/" << r.id << "/" << r.column;
    }
    auto gold = Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold");
    EXPECT_EQ(gold->cost, 50);
    EXPECT_EQ(gold->id, "gold");
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMABTValue>("v")->group->id, "g1");
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
}

TEST_F(ConfigModelManagerTest, SerializeGivesADocumentThatLoadsBackToTheSameRecords) {
    std::string doc = Doc({Groups(), Rewards(),
                           Table("ABTValue", Json::array({{{"id", "v"}, {"group", "g1"}, {"active", true}}})),
                           Table("WheelReward", Json::array({{{"id", "s0"}, {"index", 0}, {"type", "xp"}, {"value", 10}}}))});
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(doc));
    const std::string once = Cfg::ConfigModelManager::Serialize();
    Json j = Json::parse(once);
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[1]["name"], "Reward");
    EXPECT_EQ(j[1]["structure"]["prefabId"], "string");
    EXPECT_EQ(j[2]["structure"]["group"], "string,ABTGroup");
    EXPECT_EQ(j[0]["structure"]["languages"], "string[]");
    EXPECT_EQ(j[2]["items"][0]["group"], "g1");
    EXPECT_FALSE(j[0]["items"][0].contains("languages")) << "an empty array is left out";
    EXPECT_NE(once.find("\n  "), std::string::npos) << "indented";
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(once));
    EXPECT_EQ(Cfg::ConfigModelManager::Serialize(), once);
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("skin")->rewardId, 5);
}

TEST_F(ConfigModelManagerTest, QueriesAndFieldTextForms) {
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(Doc({Groups(), Rewards()})));
    auto gold = Cfg::ConfigModelManager::GetConfigModelObjectWithProperty("Quobix.Config.Model.CMReward", "Cost",
                                                                          Quobix::Reflection::Value(60));
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->Id(), "gold");
    auto blueGold = Cfg::ConfigModelManager::GetConfigModelObjectsWithProperty<CMReward>(
        "Quobix.Config.Model.CMReward", "type", Quobix::Reflection::Value(0));
    EXPECT_EQ(blueGold.size(), 2u);
    EXPECT_FALSE(Cfg::ConfigModelManager::GetConfigModelObject("Quobix.Config.Model.CMReward", ""));
    EXPECT_FALSE(Cfg::ConfigModelManager::GetConfigModelObject("NotAType", "gold"));

    using Quobix::Reflection::Value;
    LogCapture log;
    auto g1 = Cfg::ConfigModelManager::GetConfigModelObject("ABTGroup", "g1");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(std::vector<std::string>{"a", "b"}), true, false), "a,b");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(2.5f), false, false), "2.5");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(Quobix::Reflection::Object(g1)), false, true), "g1");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(std::vector<Quobix::Reflection::Object>{g1, nullptr, g1}),
                                                   true, true),
              "g1,g1");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(3), true, false), "");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(3), false, true), "");
    EXPECT_EQ(Cfg::ConfigUtils::FieldToStringValue(Value(), false, false), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// The skin carousel's view of the shipped model: its skin milestone names the skin by
// index and carries the milestone's text; before a load there is no table.
TEST_F(ConfigModelManagerTest, TheRewardLinkListsTheShippedModelsSkinMilestone) {
    Cfg::LiveOps::Link();
    EXPECT_FALSE(Links::RewardTable().HasTable());
    auto text = engine::Files::ReadText(std::string(VORL_SOURCE_DIR) +
                                        "/content/StreamingAssets/Data/ConfigModel/config_model_1.json");
    ASSERT_TRUE(text);
    ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(*text));
    ASSERT_TRUE(Links::RewardTable().HasTable());
    int skins = 0;
    for (const Links::ModelReward& r : Links::RewardTable().Rewards()) {
        if (r.type != "skin") continue;
        ++skins;
        EXPECT_EQ(r.id, "treasure_skin");
        EXPECT_EQ(r.rewardId, "14");
        EXPECT_FALSE(r.label.empty());
    }
    EXPECT_EQ(skins, 1);
}
