// Headless start-up to the home screen's first frame: the boot scene, the tuning race
// against the kit stand-in, the home scene's build and its first frame. The goal is
// under a second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/home/HomeManager.h"
#include "kit/Kit.h"

namespace {

void BM_StartUpToHome(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string dir = (std::filesystem::temp_directory_path() / ("vorl-bench-home-" + std::to_string(::getpid()))).string();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::set_isHeadless(true);
        engine::Application::set_persistentDataPath(dir);
        engine::PlayerPrefs::Open(dir);
        QuobixPackages::Tech::BinaryPrefs::BinaryPrefs::Unload();
        kit::Kit::Configure(content::ContentDir() + "/kit/KitSettings.json");
        HomeManager::firstAwake = true;
        content::RegisterBuildList();
        state.ResumeTiming();
        engine::SceneManager::LoadScene(0);
        frames = 0;
        // Until the home manager has had its first frame.
        while (!(HomeManager::Instance() && HomeManager::Instance()->StartHomeTime() > 0) && frames < 30 * 10) {
            engine::FrameLoop::RunFrame(1.0 / 30);
            ++frames;
        }
        state.PauseTiming();
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        engine::PlayerPrefs::Close();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpToHome)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

