// Loading the City map: reading its file and building every object with its mesh,
// collider and body. The goal is under 200 ms.
#include <benchmark/benchmark.h>

#include "content/BuildList.h"
#include "content/maps/MapFile.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

void BM_LoadCity(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string path = content::ContentDir() + "/maps/City.json";
    size_t objects = 0;
    for (auto _ : state) {
        {
            engine::World::Batch batch;  // as a scene load: every Awake after the build
            engine::GameObject* root = content::maps::BuildMapFromFile(path, "City");
            objects = root->transform()->Find("Objects")->childCount();
        }
        engine::Physics::SyncTransforms();     // the bodies reach the physics world
        engine::FrameLoop::RunFrame(1.0 / 30);  // and every object's first frame
        state.PauseTiming();
        engine::FrameLoop::Reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetLabel("goal: under 200 ms");
}
BENCHMARK(BM_LoadCity)->Unit(benchmark::kMillisecond)->Iterations(5);

// One physics step of the whole City once every object has come to rest: what the
// city itself costs a frame when no vorl is near anything.
void BM_RestingCityStep(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::FrameLoop::Reset();
    {
        engine::World::Batch batch;
        content::maps::BuildMapFromFile(content::ContentDir() + "/maps/City.json", "City");
    }
    engine::FrameLoop::RunFrame(1.0 / 30);
    for (int i = 0; i < 300; ++i) engine::Physics::Simulate(0.02f);  // six seconds to settle
    for (auto _ : state) engine::Physics::Simulate(0.02f);
    state.counters["awake"] = engine::Physics::stats().activeBodies;
    engine::FrameLoop::Reset();
}
BENCHMARK(BM_RestingCityStep)->Unit(benchmark::kMicrosecond);

void BM_ParseCity(benchmark::State& state) {
    engine::Log::SetConsole(false);
    const std::string path = content::ContentDir() + "/maps/City.json";
    for (auto _ : state) benchmark::DoNotOptimize(content::maps::LoadMapFile(path));
}
BENCHMARK(BM_ParseCity)->Unit(benchmark::kMillisecond);

}  // namespace
