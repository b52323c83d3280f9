// --mode: the asked mode goes to the first home visit, which launches it; the report
// lists the finished matches and the progress store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/PlayerData.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/match/modes/MatchReport.h"
#include "game/match/modes/ModeLauncher.h"

using namespace engine;

namespace {

// Checks how an asked mode is handed over and launched, and how a finished match turns into JSON.
// The fixture resets the static launcher, report, frame loop and scene list, then registers a boot
// scene that builds the mode and map registries. A test that starts matches first loads scene 0
// and runs frames, because the registries exist only once that scene is built. This helper ties a
// mode id to a scene name without checking that the scene is registered. The JSON test needs no
// scenes, so it stays outside the fixture and clears the report itself.
std::shared_ptr<GameModeParameters> ModeRecord(const std::string& id, const std::string& scene) {
    auto m = std::make_shared<GameModeParameters>();
    m->id = id;
    m->gameScene = scene;
    return m;
}

class ModeLauncherTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        SceneManager::ClearBuildList();
        ModeLauncher::Reset();
        MatchReport::Clear();
        // The process id in the name keeps test processes running side by side out of each other's
        // saved data.
        dir = (std::filesystem::temp_directory_path() / (std::string("vorl-launch-").append(std::to_string(::getpid())))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlayerPrefs::Open(dir);
        SceneManager::RegisterScene(0, "Boot", [](Scene&) {
            auto* go = GameObject::Create("Registries");
            auto* modes = go->AddComponent<GameModeManager>();
            // BattleRoyale points at a scene name that is not registered below, which gives the
            // launch test a known mode that cannot be opened.
            modes->references.gameModes = {ModeRecord("Timer", "TimerScene"), ModeRecord("BattleRoyale", "Missing")};
            modes->references.defaultMode = modes->references.gameModes[0];
            auto* maps = GameObject::Create("Maps")->AddComponent<MapManager>();
            auto city = std::make_shared<MapParameters>();
            city->id = "City";
            maps->references.defaultMap = city;
            maps->references.maps = {city};
        });
        SceneManager::RegisterScene(1, "Home", [](Scene&) { GameObject::Create("Home"); });
        SceneManager::RegisterScene(2, "TimerScene", [](Scene&) { GameObject::Create("Match"); });
    }
    void TearDown() override {
        ModeLauncher::Reset();
        FrameLoop::Reset();
        SceneManager::ClearBuildList();
        // The store is closed before its directory is removed.
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
        Log::SetConsole(true);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(1.0 / 30);
    }
    static std::string Active() {
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
};

}  // namespace

// The home's launch takes the asked mode on its first visit; later visits find none.
TEST_F(ModeLauncherTest, HandsTheModeToTheFirstHomeVisitOnly) {
    ModeLauncher::Configure("Timer", true);
    EXPECT_TRUE(ModeLauncher::Autopilot());
    EXPECT_EQ(ModeLauncher::TakeFirstVisitMode(), std::optional<std::string>("Timer"));
    EXPECT_EQ(ModeLauncher::TakeFirstVisitMode(), std::nullopt);
    // An empty mode counts as no request, so the first visit gets nullopt and not an empty string.
    ModeLauncher::Configure("", false);
    EXPECT_EQ(ModeLauncher::TakeFirstVisitMode(), std::nullopt);
}

TEST_F(ModeLauncherTest, UnknownModeOrSceneIsLoggedAndFallsBack) {
    SceneManager::LoadScene(0);
    Frames(2);
    // The capture starts after the boot, so the checks below look at what the two launches log.
    LogCapture log;
    EXPECT_FALSE(ModeLauncher::StartMatch("BattleRoyale"));
    EXPECT_TRUE(log.Contains("not in the build list", LogLevel::Error));
    // An unknown id is not a failure: the launch still returns true, with Timer, the registry's
    // default, in its place.
    EXPECT_TRUE(ModeLauncher::StartMatch("NoSuchMode"));
    EXPECT_TRUE(log.Contains("playing the default mode 'Timer'", LogLevel::Warning));
    // The scene change needs frames to take effect, so the active scene is read only after running
    // some.
    Frames(2);
    EXPECT_EQ(Active(), "TimerScene");
}

TEST(MatchReportJson, ListsEveryMatchWithItsPlayers) {
    MatchReport::Clear();
    MatchReport::Match m;
    m.mode = "Timer";
    m.map = "City";
    m.seconds = 120;
    m.players = {{0, "Me", false, "", 5, 40, 0}, {3, "Blip", true, "BotTimerHard", 4, 30, 1}};
    m.userPlace = 0;
    m.stars = 20;
    m.bestScore = 40;
    MatchReport::Record(m);
    auto j = MatchReport::MatchesJson();
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["mode"], "Timer");
    EXPECT_EQ(j[0]["players"][1]["botLevel"], "BotTimerHard");
    // The user's empty bot level is written as null, while a bot keeps its level name.
    EXPECT_TRUE(j[0]["players"][0]["botLevel"].is_null());
    EXPECT_EQ(j[0]["players"][1]["place"], 1);
    EXPECT_EQ(j[0]["stars"], 20);
    // The match list is static, so the record is dropped here to keep it out of later tests.
    MatchReport::Clear();
}
