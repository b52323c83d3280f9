// A frame's fixed cost: 10 000 passive objects should cost nothing, 1 000 updating
// behaviours the price of their Update calls.
#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
struct Passive : Component {};
struct Spinner : MonoBehaviour {
    float angle = 0;
    void Update() override {
        angle += 1.f;
        transform()->set_localRotation(Quat::Euler(0, angle, 0));
    }
};

void BM_Frame(benchmark::State& state) {
    Log::SetConsole(false);
    // The benchmark library enters this function anew for each argument pair, so the loop is reset
    // here and at the end to keep earlier objects out of the count.
    FrameLoop::Reset();
    const int passive = static_cast<int>(state.range(0));
    const int active = static_cast<int>(state.range(1));
    for (int i = 0; i < passive; ++i) GameObject::Create("p")->AddComponent<Passive>();
    for (int i = 0; i < active; ++i) GameObject::Create("s")->AddComponent<Spinner>();
    // One untimed frame, so that first-frame work on the new objects stays out of the measurement.
    FrameLoop::RunFrame(1.0 / 30);
    for (auto _ : state) FrameLoop::RunFrame(1.0 / 30);
    state.counters["objects"] = passive + active;
    FrameLoop::Reset();
}
}  // namespace

// Passive count first, then updating count: the mixed load, followed by each kind alone to show
// its share.
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({10000, 0})->Args({0, 1000})->Unit(benchmark::kMicrosecond);
