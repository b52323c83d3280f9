// One frame of a battle royale as the game plays it: the shipped mode scene on the City
// with all its objects and 20 vorls (the user and 19 battle-royale bots), booted through
// the boot and home scenes like the game binary does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/match/modes/ModeLauncher.h"
#include "game/match/modes/battleroyalegame/GameManager.h"
#include "kit/Kit.h"

using namespace engine;

namespace {

struct RoyaleWorld {
    vorl::battleroyalegame::GameManager* manager = nullptr;
    RoyaleWorld() {
        Log::SetConsole(false);
        const std::string dir = (std::filesystem::temp_directory_path() / "vorl-bench-royale").string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::set_isHeadless(true);
        Application::set_dataPath(content::ContentDir());
        Application::set_persistentDataPath(dir);
        PlayerPrefs::Open(dir);
        kit::Kit::Configure(content::ContentDir() + "/kit/KitSettings.json");
        Random::InitState(1);
        content::RegisterBuildList();
        ModeLauncher::Configure("BattleRoyale", false);
        SceneManager::LoadScene(0);
        // Boot, home, loading and countdown; then the match runs with every vorl in it.
        for (int i = 0; i < 30 * 30; ++i) {
            FrameLoop::RunFrame(1.0 / 30);
            manager = vorl::battleroyalegame::GameManager::InstanceMode.get();
            if (manager && manager->HasGameStarted()) break;
        }
    }
};

RoyaleWorld& World() {
    static RoyaleWorld* w = new RoyaleWorld();
    return *w;
}

void BM_BattleRoyaleFrame(benchmark::State& state) {
    RoyaleWorld& w = World();
    if (!w.manager || !w.manager->HasGameStarted()) {
        state.SkipWithError("the battle royale did not start");
        return;
    }
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 30);  // one fixed step and one frame
    state.counters["vorlsLeft"] = static_cast<double>(w.manager->CurrentVorls().size());
    state.counters["objects"] = static_cast<double>(w.manager->CurrentFallingObjects().size());
    state.counters["activeBodies"] = static_cast<double>(Physics::stats().activeBodies);
}
BENCHMARK(BM_BattleRoyaleFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
