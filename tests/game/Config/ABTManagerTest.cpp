// A/B groups: who is drawn into a group and when, the stored draw, the values and the
// overrides written into the loaded records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/Model/CMReward.h"
#include "tests/game/Config/LiveOpsFixture.h"

using engine::DateTime;
using engine::LogCapture;
using engine::LogLevel;
using engine::TimeSpan;
using Quobix::Config::Model::CMABTGroup;
using Quobix::Config::Model::CMReward;

namespace {

const DateTime NOW = *DateTime::FromDate(2025, 3, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);

class ABTManagerTest : public LiveOpsTest {
protected:
    float draw = 0.5f;
    void BeforeEach() override {
        LiveOpsTest::BeforeEach();
        DateTime::SetUtcNowOverride(NOW);
        DateTime::SetLocalOffsetOverride(TimeSpan{});
        Cfg::ABTManager::SetDraw([this] { return draw; });
        Cfg::ABTManager::SetDevice(Cfg::ABTManager::Device{"English", "android"});
    }
    void AfterEach() override {
        DateTime::SetUtcNowOverride(std::nullopt);
        DateTime::SetLocalOffsetOverride(std::nullopt);
        LiveOpsTest::AfterEach();
    }
    static CMABTGroup Group() {
        CMABTGroup g;
        g.id = "g";
        g.active = true;
        g.rolloutPercentage = 100;
        g.minConfigVersion = 0;
        g.maxConfigVersion = 10;
        return g;
    }
    static Json GroupRow(const std::string& id, float rollout) {
        return {{"id", id}, {"active", true}, {"rolloutPercentage", rollout}, {"minConfigVersion", 1},
                {"maxConfigVersion", 9}};
    }
    static Json Rewards() {
        return Table("Reward", Json::array({{{"id", "gold"}, {"cost", 60}}, {{"id", "blue"}, {"cost", 20}}}));
    }
    void LoadBoth(const Json& tables) {
        LoadShippedFlat(1);
        LoadShippedModel(tables.dump());
    }
};

}  // namespace

TEST_F(ABTManagerTest, RolloutDecidesWithTheDrawAndTheDrawIsKeptForGood) {
    LoadBoth(Json::array({Table("ABTGroup", Json::array({GroupRow("none", 0), GroupRow("all", 100), GroupRow("half", 50)})),
                          Table("ABTValue", Json::array()), Table("ABTOverride", Json::array())}));
    draw = 1.f;
    Cfg::ABTManager::Init(false);
    EXPECT_TRUE(Cfg::ABTManager::Initialised());
    EXPECT_TRUE(Cfg::ABTManager::UserActiveGroupIds().empty()) << "a draw of exactly 1 is never below 100";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("quobix:abt:group:all", -1), 0);

    // Stored draws hold whatever the next draw would be.
    draw = 0.f;
    Cfg::ABTManager::Init(false);
    EXPECT_TRUE(Cfg::ABTManager::UserActiveGroupIds().empty());
    ASSERT_EQ(Cfg::ABTManager::ReportGroups().size(), 3u);
    for (const auto& g : Cfg::ABTManager::ReportGroups()) EXPECT_EQ(g.draw, "stored") << g.id;

    engine::PlayerPrefs::DeleteKey("quobix:abt:group:all");
    engine::PlayerPrefs::DeleteKey("quobix:abt:group:none");
    engine::PlayerPrefs::SetInt("quobix:abt:group:half", 1);
    Cfg::ABTManager::Init(false);
    EXPECT_EQ(Cfg::ABTManager::UserActiveGroupIds(), (std::vector<std::string>{"all", "half"}))
        << "rollout 0 admits nobody, 100 a draw of 0, a stored 1 stays";
}

TEST_F(ABTManagerTest, ActiveOnlyWithinDatesVersionAndTimeZone) {
    LoadShippedFlat(7);
    struct Case {
        const char* what;
        std::function<void(CMABTGroup&)> edit;
        double offsetHours;
        bool active;
    };
    const Case cases[] = {
        {"switched off", [](CMABTGroup& g) { g.active = false; }, 0, false},
        {"start equal to now", [](CMABTGroup& g) { g.startDate = "2025-03-01T12:00:00Z"; }, 0, true},
        {"end equal to now", [](CMABTGroup& g) { g.endDate = "2025-03-01T12:00:00"; }, 0, true},
        {"start later", [](CMABTGroup& g) { g.startDate = "2025-03-01T12:00:01Z"; }, 0, false},
        {"end earlier through its offset", [](CMABTGroup& g) { g.endDate = "2025-03-01T13:30:00+02:00"; }, 0, false},
        {"end later through its offset", [](CMABTGroup& g) { g.endDate = "2025-03-01T10:30:00-02:00"; }, 0, true},
        {"end without a zone is UTC whatever the local zone",
         [](CMABTGroup& g) { g.endDate = "2025-03-01T12:00:00"; }, 2, true},
        {"end through its offset whatever the local zone",
         [](CMABTGroup& g) { g.endDate = "2025-03-01T13:30:00+02:00"; }, 3, false},
        {"start that does not parse", [](CMABTGroup& g) { g.startDate = "tomorrow"; }, 0, false},
        {"version 7 against 3..6",
         [](CMABTGroup& g) {
             g.minConfigVersion = 3;
             g.maxConfigVersion = 6;
         },
         0, false},
        {"UTC+2 within -5..2",
         [](CMABTGroup& g) {
             g.filterTimeZone = true;
             g.minTimeZone = -5;
             g.maxTimeZone = 2;
         },
         2, true},
        {"UTC+5:30 outside -5..2",
         [](CMABTGroup& g) {
             g.filterTimeZone = true;
             g.minTimeZone = -5;
             g.maxTimeZone = 2;
         },
         5.5, false},
    };
    // The device's own zone must not matter.
    ::setenv("TZ", "", 1);
    ::tzset();
    for (const Case& c : cases) {
        CMABTGroup g = Group();
        c.edit(g);
        DateTime::SetLocalOffsetOverride(TimeSpan::FromHours(c.offsetHours));
        EXPECT_EQ(g.CheckActive(true), c.active) << c.what;
    }
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(ABTManagerTest, UsersAreCheckedByLanguageAndPlatformNames) {
    struct Case {
        std::vector<std::string> languages;
        std::vector<std::string> platforms;
        const char* language;
        bool admitted;
    };
    const Case cases[] = {
        {{"English", "FRENCH"}, {}, "English", true},
        {{"English", "FRENCH"}, {}, "French", true},
        {{"English", "FRENCH"}, {}, "German", false},
        {{"fr"}, {}, "French", false},
        {{}, {}, "Japanese", true},
        {{" english "}, {" Android "}, "English", true},
        {{}, {"ios"}, "English", false},
    };
    for (const Case& c : cases) {
        Cfg::ABTManager::SetDevice(Cfg::ABTManager::Device{c.language, "android"});
        CMABTGroup g = Group();
        g.languages = c.languages;
        g.platforms = c.platforms;
        EXPECT_EQ(g.CheckUser(false), c.admitted) << c.language << " in " << ::testing::PrintToString(c.languages);
    }
}

TEST_F(ABTManagerTest, ValuesAndOverridesFollowMembershipAndTheLaterOverrideWins) {
    LogCapture log;
    LoadBoth(Json::array(
        {Table("ABTGroup", Json::array({GroupRow("in", 100), GroupRow("out", 0)})),
         Table("ABTValue", Json::array({{{"id", "a"}, {"group", "in"}, {"active", true}, {"defaultValue", "1"}, {"groupValue", "2"}},
                                        {{"id", "b"}, {"group", "in"}, {"active", false}, {"defaultValue", "1"}, {"groupValue", "2"}},
                                        {{"id", "c"}, {"group", "out"}, {"active", true}, {"defaultValue", "1"}, {"groupValue", "2"}},
                                        {{"id", "d"}, {"group", "gone"}}})),
         Table("ABTOverride",
               Json::array({{{"id", "o1"}, {"group", "in"}, {"active", true}, {"sheet", "Reward"}, {"itemId", "gold"},
                             {"property", "cost"}, {"value", "40"}},
                            {{"id", "bad"}, {"group", "in"}, {"active", true}, {"sheet", "Reward"}, {"itemId", "gold"},
                             {"property", "cost"}, {"value", "cheap"}},
                            {{"id", "o2"}, {"group", "in"}, {"active", true}, {"sheet", "Reward"}, {"itemId", "gold"},
                             {"property", "cost"}, {"value", "45"}},
                            {{"id", "o3"}, {"group", "out"}, {"active", true}, {"sheet", "Reward"}, {"itemId", "blue"},
                             {"property", "cost"}, {"value", "1"}},
                            {{"id", "o4"}, {"group", "in"}, {"active", false}, {"sheet", "Reward"}, {"itemId", "blue"},
                             {"property", "cost"}, {"value", "2"}}})),
         Rewards()}));
    draw = 0.f;
    Cfg::ABTManager::Init(false);
    EXPECT_TRUE(Cfg::ABTManager::Initialised());
    EXPECT_EQ(Cfg::ABTManager::GetValue("a"), "2");
    EXPECT_EQ(Cfg::ABTManager::GetValue("b"), "1") << "an inactive value gives the default";
    EXPECT_EQ(Cfg::ABTManager::GetValue("c"), "1");
    EXPECT_EQ(Cfg::ABTManager::Values().count("d"), 0u);
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->cost, 45) << "the later override wins";
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("blue")->cost, 20);
    EXPECT_EQ(Cfg::ABTManager::ReportOverrides(), (std::vector<std::string>{"o1", "o2"}));
    EXPECT_TRUE(log.Contains("[ABTManager.InitOverrides] override bad skipped", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("[ABTManager.InitValues] missing group for value d", LogLevel::Warning));
}

TEST_F(ABTManagerTest, WithoutAValueTableNoOverrideApplies) {
    LoadBoth(Json::array({Table("ABTGroup", Json::array({GroupRow("in", 100)})),
                          Table("ABTOverride", Json::array({{{"id", "o"}, {"group", "in"}, {"active", true},
                                                             {"sheet", "Reward"}, {"itemId", "gold"},
                                                             {"property", "cost"}, {"value", "1"}}})),
                          Rewards()}));
    draw = 0.f;
    LogCapture log;
    Cfg::ABTManager::Init(false);
    EXPECT_FALSE(Cfg::ABTManager::Initialised());
    EXPECT_EQ(Cfg::ConfigModelManager::GetConfigModelObject<CMReward>("gold")->cost, 60);
    EXPECT_TRUE(log.Contains("[ABTManager.InitValues] missing ABTValue config model data", LogLevel::Warning));
}

TEST_F(ABTManagerTest, BeforeBothManagersAreInitialisedItOnlyWarns) {
    LogCapture log;
    Cfg::ABTManager::Init(false);
    EXPECT_FALSE(Cfg::ABTManager::Initialised());
    EXPECT_TRUE(log.Contains("[ABTManager.Init] ConfigManager was not initialised", LogLevel::Warning));
    LoadShippedFlat(1);
    Cfg::ABTManager::Init(false);
    EXPECT_TRUE(log.Contains("[ABTManager.Init] ConfigModelManager was not initialised", LogLevel::Warning));
}
