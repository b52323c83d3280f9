// What the achievement counters cost one swallow of the user in a timed match: the calls
// the match makes (points, any object, its kind), with the shipped achievements listening
// and with a manager alone. A timed match swallows a few objects a frame at most.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/home/Achievements.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Links.h"
#include "game/home/AchievementManager.h"

using namespace engine;

namespace {

// Arg 1: the shipped achievements listen; 0: the manager alone.
void BM_CountersOfOneSwallow(benchmark::State& state) {
    Log::SetConsole(false);
    FrameLoop::Reset();
    const std::string dir = (std::filesystem::temp_directory_path() / "vorl-bench-achievements").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlayerPrefs::Open(dir);
    if (state.range(0) == 1) content::home::AddAchievements();
    else GameObject::Create("AchievementManager")->AddComponent<AchievementManager>();
    Links::IAchievementManager& counters = Links::AchievementManager();
    int points = 0;
    for (auto _ : state) {
        counters.SetTemporaryData(AchievementKeys::Score, ++points);
        counters.IncrementTemporaryData(AchievementKeys::EatAnything, 1);
        counters.IncrementTemporaryData(AchievementKeys::EatPeople, 1);
    }
    state.counters["achievements"] = AchievementManager::Instance
                                         ? static_cast<double>(AchievementManager::Instance->references.achievements.size())
                                         : 0.0;
    FrameLoop::Reset();
    PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CountersOfOneSwallow)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
