// A match frame on a real city against the floor Bullet sets: the City with 7 and with 20
// vorls, and a generated city of four times the objects at the same density. Every vorl
// is driven by a bot brain (the user's by the autopilot), as in a headless match.
//
// Each repetition builds its world from scratch with the same seed, turns the map as a
// match does, lets the countdown pass and plays the measured frames, twice, in two child
// processes: once with the game alone, timing the frame and the physics step in it; once
// with a bare Bullet copy of the same bodies taken after the countdown, stepped after each
// frame as many times as the frame stepped, with the vorls' triggers and shafts moved
// where the game moved them, timing the bare steps. The runs are the same (same seed, same
// state); apart, neither world's memory traffic slows the other's measure.
// The counters: frame, physics step within it and bare step per frame (microseconds),
// and the ratios frame/bare and physics/bare. BM_CityScaling then prints what a city of
// four times the objects costs per frame against the City (the medians of the frames above).
// VORL_PROFILE_GAME=1 plays the game alone, in this process, for a profiler.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <algorithm>
#include <utility>
#include <vector>
#include <string>

#include "apps/mapgen/CityGenerator.h"
#include "content/BuildList.h"
#include "content/maps/MapFile.h"
#include "content/test/match/SandboxGameManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsFloor.h"
#include "game/match/Map.h"
#include "game/match/SplineControllerManager.h"
#include "game/match/Vorl.h"
#include "game/match/bots/BotLevels.h"
#include "game/match/modes/AutopilotController.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double FRAME = 1.0 / 30;
constexpr int COUNTDOWN_FRAMES = 90;  // the three seconds before the vorls may move
constexpr int MEASURED_FRAMES = 300;  // ten seconds of play
constexpr int VORL_LAYER_INDEXES = 7;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The sandbox mode, with its physics step timed.
class TimedStepManager : public content::match::SandboxGameManager {
public:
    double physicsSeconds = 0;
    int steps = 0;
    void FixedUpdate() override {
        const auto t0 = Clock::now();
        Physics::Simulate(Time::deltaTime());
        physicsSeconds += Seconds(Clock::now() - t0);
        ++steps;
    }
};

const content::maps::MapData& CityData(int blocksPerSide) {
    static std::map<int, content::maps::MapData> cache;
    auto it = cache.find(blocksPerSide);
    if (it != cache.end()) return it->second;
    std::optional<content::maps::MapData> d;
    if (blocksPerSide == 0) {
        d = content::maps::LoadMapFile(content::ContentDir() + "/maps/City.json");
    } else {
        mapgen::CityOptions options;
        options.blocksPerSide = blocksPerSide;
        d = content::maps::ParseMap(mapgen::WriteMap(mapgen::GenerateCity(options)), "generated city");
    }
    if (!d) d = content::maps::FallbackMap("City");
    return cache[blocksPerSide] = *d;
}

struct Match {
    TimedStepManager* manager = nullptr;
    size_t objects = 0;

    Match(int blocksPerSide, int vorls) {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Physics::Reset();
        ProjectSettings::LoadFromFile(content::ContentDir() + "/settings/ProjectSettings.json");
        Random::InitState(7);
        GameObject* root = nullptr;
        {
            World::Batch batch;  // as a scene load
            // The mode's manager first: objects register with it when they wake.
            manager = GameObject::Create("Manager")->AddComponent<TimedStepManager>();
            root = content::maps::BuildMap(CityData(blocksPerSide));
            objects = root->transform()->Find("Objects")->childCount();
        }
        FrameLoop::RunFrame(FRAME);  // bodies built; the manager spawns the user
        Map* map = root->GetComponent<Map>();
        map->Rotate(90.f);  // as the match turns its map a second after loading
        const auto& points = map->GetSpawnPoints(0);
        Vorl* user = manager->CurrentVorl();
        user->transform()->set_position(points[0]->position());
        user->gameObject()->AddComponent<AutopilotController>();
        for (int id = 1; id < vorls; ++id) {
            const Vector3 at = points[static_cast<size_t>(id) % points.size()]->position();
            Vorl* bot = manager->SpawnBot(at, id, 1);
            bot->SetVorlLayerIndex(id % VORL_LAYER_INDEXES);
            bot->gameObject()->AddComponent<BotTimerMedium>();
        }
        for (int i = 0; i < COUNTDOWN_FRAMES; ++i) FrameLoop::RunFrame(FRAME);
    }
    ~Match() {
        FrameLoop::Reset();
        Physics::Reset();
    }
};

struct Figures {
    double frame = 0, physics = 0, bare = 0;  // seconds over the measured frames
    int awake = 0, objects = 0, captures = 0, inWorld = 0, movers = 0, moversAsleep = 0;
};

// The measured frames, apart so that an instruction counter can be pointed at them alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*').
[[gnu::noinline]] void MeasuredFrames(Match& match, std::optional<PhysicsFloor>& floor, Figures& out) {
    for (int f = 0; f < MEASURED_FRAMES; ++f) {
        const int steps = match.manager->steps;
        const auto t0 = Clock::now();
        FrameLoop::RunFrame(FRAME);
        const auto t1 = Clock::now();
        if (floor) floor->Follow();
        const auto t2 = Clock::now();
        if (floor)
            for (int s = steps; s < match.manager->steps; ++s) floor->Step(static_cast<float>(Time::fixedDeltaTime()));
        const auto t3 = Clock::now();
        out.frame += Seconds(t1 - t0);
        out.bare += Seconds(t3 - t2);
    }
}

Figures Play(int blocksPerSide, int vorls, bool withFloor) {
    Figures out;
    Match match(blocksPerSide, vorls);
    std::optional<PhysicsFloor> floor;
    if (withFloor) floor.emplace();
    const double physicsBefore = match.manager->physicsSeconds;
    MeasuredFrames(match, floor, out);
    out.physics = match.manager->physicsSeconds - physicsBefore;
    out.awake = Physics::stats().activeBodies;
    out.inWorld = Physics::stats().collisionObjects - Physics::stats().restingBodies;
    out.objects = static_cast<int>(match.objects);
    out.captures = static_cast<int>(match.manager->captures.size());
    if (SplineControllerManager* s = SplineControllerManager::Instance.get()) {
        out.movers = static_cast<int>(s->moverList.size());
        out.moversAsleep = s->MoversAsleep();
    }
    return out;
}

// Each repetition plays in a child process of its own, so that nothing one run leaves
// behind (ids, caches, allocator state) can steer the next: every repetition starts from
// the same state.
Figures PlayApart(int blocksPerSide, int vorls, bool withFloor) {
    if (std::getenv("VORL_PROFILE_GAME")) return withFloor ? Figures{} : Play(blocksPerSide, vorls, false);
    int fds[2];
    if (pipe(fds) != 0) return Play(blocksPerSide, vorls, withFloor);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Figures f = Play(blocksPerSide, vorls, withFloor);
        const ssize_t n = write(fds[1], &f, sizeof f);
        _exit(n == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(fds[1]);
    Figures f;
    const bool ok = child > 0 && read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return ok ? f : Figures{};
}

// Frame per repetition (microseconds), by city and vorl count, for BM_CityScaling.
std::map<std::pair<int, int>, std::vector<double>>& Frames() {
    static std::map<std::pair<int, int>, std::vector<double>> frames;
    return frames;
}

double MedianFrame(int blocksPerSide, int vorls) {
    std::vector<double>& v = Frames()[{blocksPerSide, vorls}];
    if (v.empty())
        for (int i = 0; i < 3; ++i) v.push_back(PlayApart(blocksPerSide, vorls, false).frame / MEASURED_FRAMES * 1e6);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

void BM_MatchFrame(benchmark::State& state, int blocksPerSide, int vorls) {
    Figures sum;
    int runs = 0;
    for (auto _ : state) {
        const Figures f = PlayApart(blocksPerSide, vorls, false);
        const Figures floor = PlayApart(blocksPerSide, vorls, true);
        sum.frame += f.frame;
        sum.physics += f.physics;
        sum.bare += floor.bare;
        sum.awake = f.awake;
        sum.objects = f.objects;
        sum.captures = f.captures;
        sum.inWorld = f.inWorld;
        sum.movers = f.movers;
        sum.moversAsleep = f.moversAsleep;
        ++runs;
        Frames()[{blocksPerSide, vorls}].push_back(f.frame / MEASURED_FRAMES * 1e6);
        state.SetIterationTime(f.frame / MEASURED_FRAMES);
    }
    const double frames = static_cast<double>(runs) * MEASURED_FRAMES;
    state.counters["frame_us"] = sum.frame / frames * 1e6;
    state.counters["physics_us"] = sum.physics / frames * 1e6;
    state.counters["bare_us"] = sum.bare / frames * 1e6;
    state.counters["frameOverBare"] = sum.bare > 0 ? sum.frame / sum.bare : 0;
    state.counters["physicsOverBare"] = sum.bare > 0 ? sum.physics / sum.bare : 0;
    state.counters["objects"] = sum.objects;
    state.counters["awakeAtEnd"] = sum.awake;
    state.counters["captures"] = sum.captures;
    state.counters["inBulletAtEnd"] = sum.inWorld;
    state.counters["movers"] = sum.movers;
    state.counters["moversAsleepAtEnd"] = sum.moversAsleep;
}

// A city of four times the objects at the same density, against the City, with 7 vorls:
// a match should cost what its vorls touch, not what the city holds.
void BM_CityScaling(benchmark::State& state) {
    double city = 0, big = 0;
    for (auto _ : state) {
        city = MedianFrame(0, 7);
        big = MedianFrame(12, 7);
        state.SetIterationTime(big * 1e-6);
    }
    state.counters["city_us"] = city;
    state.counters["city4x_us"] = big;
    state.counters["city4xOverCity"] = city > 0 ? big / city : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_MatchFrame, City_7Vorls, 0, 7)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchFrame, City_20Vorls, 0, 20)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchFrame, City4x_7Vorls, 12, 7)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityScaling)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
