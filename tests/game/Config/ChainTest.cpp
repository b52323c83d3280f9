// The start-up's configuration chain on the real live-operation managers.
#include <gtest/gtest.h>

#include "game/foundation/App.h"
#include "game/foundation/CoroutineManager.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/home/EventManager.h"
#include "game/ui/HomeLoadingPanel.h"
#include "tests/game/Config/LiveOpsFixture.h"

namespace {

struct RecordingKit : KitCalls::Backend {
    std::vector<std::string> events;
    void CustomEvent(const std::string& name, const KitCalls::Properties&) override { events.push_back(name); }
};

struct Home : Links::IHomeManager {
    std::vector<std::string> calls;
    void ShowTotaliser() override { calls.push_back("ShowTotaliser"); }
    void ProcessSpinMenuButton() override { calls.push_back("ProcessSpinMenuButton"); }
    void ShowNewsfeedButton() override { calls.push_back("ShowNewsfeedButton"); }
    void Play(bool) override { calls.push_back("Play"); }
};

class ChainTest : public LiveOpsTest {
protected:
    RecordingKit kit;
    Home home;
    LoopbackServer server;
    void BeforeEach() override {
        LiveOpsTest::BeforeEach();
        KitCalls::SetBackend(&kit);
        Cfg::LiveOps::Link();
        Links::HomeManager.Set([this] { return &home; });
    }
    void AfterEach() override {
        Links::ResetAll();
        KitCalls::SetBackend(nullptr);
        LiveOpsTest::AfterEach();
    }
    std::vector<std::string> ConfigEvents() const {
        std::vector<std::string> out;
        for (auto& e : kit.events)
            if (e.rfind("config", 0) == 0) out.push_back(e);
        return out;
    }
};

}  // namespace

TEST_F(ChainTest, RaisesItsEventsInOrderRegistersTheEventAndHidesThePanel) {
    server.Serve("/p/bucket/config_1.dat", LoopbackServer::Lzf(FlatDoc("Treasure", server.Url("/m/"), 2)));
    server.Serve("/m/config_model_2.dat",
                 LoopbackServer::Lzf(Json::array({Table("ABTGroup", Json::array()), Table("ABTValue", Json::array()),
                                                  Table("ABTOverride", Json::array())})
                                         .dump()));
    WriteAdmin(server.Url("/p/{0}/config_{1}.dat"), server.Url("/f/{0}/config_{1}.dat"));
    auto* panel = engine::GameObject::Create("HomeLoadingPanel")->AddComponent<HomeLoadingPanel>();
    auto* app = engine::GameObject::Create("App")->AddComponent<App>();
    app->TryInitConfig();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(App::ConfigChainState(), App::ChainState::Running);
    ASSERT_TRUE(RunUntil([] { return App::ConfigChainState() == App::ChainState::Done; }));
    EXPECT_EQ(ConfigEvents(), (std::vector<std::string>{"config_init", "config_model_init"}));
    EXPECT_EQ(home.calls, (std::vector<std::string>{"ShowTotaliser", "ProcessSpinMenuButton"}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Quobix::Events::EventManager::HasEvent("treasure"));
    EXPECT_TRUE(Cfg::ABTManager::Initialised());
    EXPECT_EQ(Cfg::ConfigModelManager::Version(), 2);
}

TEST_F(ChainTest, AModelErrorStillCompletesTheChain) {
    WriteAdmin(server.Url("/p"), server.Url("/f"));
    Write(Cfg::ConfigUtils::GetStreamingAssetConfigFileUri(1), FlatDoc(" ", server.Url("/m/"), 3));
    auto* panel = engine::GameObject::Create("HomeLoadingPanel")->AddComponent<HomeLoadingPanel>();
    auto* app = engine::GameObject::Create("App")->AddComponent<App>();
    app->TryInitConfig();
    ASSERT_TRUE(RunUntil([] { return App::ConfigChainState() == App::ChainState::Done; }));
    EXPECT_EQ(ConfigEvents(), (std::vector<std::string>{"config_init", "config_model_error"}));
    EXPECT_EQ(home.calls, std::vector<std::string>{"ProcessSpinMenuButton"});
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(Quobix::Events::EventManager::Events().empty()) << "a blank event name registers nothing";
}

TEST_F(ChainTest, ALoadCutOffWithItsHostResumesOnTheNextHost) {
    server.Hold("/p/bucket/config_1.dat", LoopbackServer::Lzf(FlatDoc("treasure", "http://127.0.0.1:1/", 1)));
    WriteAdmin(server.Url("/p/{0}/config_{1}.dat"), server.Url("/f/{0}/config_{1}.dat"));
    Outcome o;
    ListenFlat(o);
    Cfg::ConfigManager::Init();
    Frames(2);
    // The scene that made the host goes (a match started from home).
    auto* host = Quobix::Coroutines::CoroutineManager::Instance();
    engine::GameObject::Destroy(host->gameObject());
    Frames(2);
    server.Release("/p/bucket/config_1.dat");
    ASSERT_TRUE(RunUntil([&] { return o.done(); }));
    EXPECT_EQ(o.inits, 1);
    EXPECT_EQ(o.count(), 1);
    EXPECT_EQ(Cfg::ConfigManager::Report().source, "primary");
    EXPECT_EQ(server.Requests("/p/bucket/config_1.dat"), 2) << "the source is asked again on the new host";
}
