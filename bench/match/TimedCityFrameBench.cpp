// One frame of a timed match as the game plays it: the shipped mode scene on the City
// with all its objects, its movers on their paths and its extras, booted through the boot
// and home scenes like the game binary does. BM_TimedCityFrame is the frame with every
// mover running; BM_TimedCityFrameNoMovers, played next on the same match, the frame once
// the movers are taken out of play (the spawns stop and every mover is switched off).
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
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/match/movers/MovableManager.h"
#include "game/match/movers/MovableSplineAdapter.h"
#include "kit/Kit.h"

using namespace engine;

namespace {

struct TimedWorld {
    vorl::defaultgame::GameManager* manager = nullptr;
    TimedWorld() {
        Log::SetConsole(false);
        const std::string dir = (std::filesystem::temp_directory_path() / "vorl-bench-timed-city").string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::set_isHeadless(true);
        Application::set_dataPath(content::ContentDir());
        Application::set_persistentDataPath(dir);
        PlayerPrefs::Open(dir);
        kit::Kit::Configure(content::ContentDir() + "/kit/KitSettings.json");
        Random::InitState(1);
        content::RegisterBuildList();
        ModeLauncher::Configure("Timer", false);
        ModeLauncher::SetRequestedMap("City");
        SceneManager::LoadScene(0);
        // Boot, home, loading and countdown; then the match runs with every vorl in it.
        for (int i = 0; i < 30 * 30; ++i) {
            FrameLoop::RunFrame(1.0 / 30);
            manager = vorl::defaultgame::GameManager::InstanceMode.get();
            if (manager && manager->HasGameStarted()) break;
        }
    }
};

TimedWorld& World() {
    static TimedWorld* w = new TimedWorld();
    return *w;
}

void BM_TimedCityFrame(benchmark::State& state) {
    TimedWorld& w = World();
    if (!w.manager || !w.manager->HasGameStarted()) {
        state.SkipWithError("the timed match did not start");
        return;
    }
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 30);  // one fixed step and one frame
    state.counters["movers"] = MovableManager::Instance
                                   ? static_cast<double>(MovableManager::Instance->Prespawned() + MovableManager::Instance->Spawned())
                                   : 0.0;
    state.counters["objects"] = static_cast<double>(w.manager->CurrentFallingObjects().size());
    state.counters["activeBodies"] = static_cast<double>(Physics::stats().activeBodies);
}
BENCHMARK(BM_TimedCityFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_TimedCityFrameNoMovers(benchmark::State& state) {
    TimedWorld& w = World();
    if (!w.manager || !w.manager->HasGameStarted()) {
        state.SkipWithError("the timed match did not start");
        return;
    }
    if (MovableManager* m = MovableManager::Instance.get()) m->set_enabled(false);
    for (MovableSplineAdapter* mover : engine::GameObject::FindObjectsOfType<MovableSplineAdapter>())
        mover->gameObject()->SetActive(false);
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 30);
    state.counters["objects"] = static_cast<double>(w.manager->CurrentFallingObjects().size());
    state.counters["activeBodies"] = static_cast<double>(Physics::stats().activeBodies);
}
BENCHMARK(BM_TimedCityFrameNoMovers)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
