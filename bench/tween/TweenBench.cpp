// Per-frame cost of the tween engine with many running tweens and sequences, and the
// cost of formatting the numbers a match screen shows each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/text/Formatter.h"
#include "engine/tween/Tween.h"

using namespace engine;

static void BM_TweenFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n * 2, 0.f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[i];
        Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, 1.f, 0.5f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::OutElastic);
        // A pulse-like sequence per tween as well.
        float* w = &values[n + i];
        Sequence s = Tweens::NewSequence();
        s.Insert(0, Tweens::To<float>([w] { return *w; }, [w](const float& x) { *w = x; }, 1.1f, 0.2f)
                        .SetLoops(4, LoopType::Yoyo))
            .AppendInterval(1.f)
            .SetLoops(-1);
    }
    for (auto _ : state) {
        Tweens::Update(1.f / 30.f, 1.f / 30.f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n * 2);
    Tweens::KillAll();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

static void BM_FormatScore(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        std::string s = Formatter::Format("{0:# ###} pts  {1:00}:{2:00}  x{3:0.0}", 1234567 + i, 2, i % 60, 1.5f);
        benchmark::DoNotOptimize(s);
        ++i;
    }
}
BENCHMARK(BM_FormatScore);
