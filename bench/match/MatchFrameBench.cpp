// One physics step plus one frame of the match core (vorls, triggers, swallowable objects,
// steering, the match manager) with 7 vorls from the template and 3 000 swallowable
// objects on one ground, against the physics step alone on the same world.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/test/match/SandboxGameManager.h"
#include "content/test/match/TestMap.h"
#include "content/match/VorlTemplate.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/match/FallingObject.h"
#include "game/match/Map.h"
#include "game/match/Vorl.h"

using namespace engine;

namespace {

constexpr int OBJECTS = 3000;
constexpr int VORLS = 7;
constexpr float HALF = 110.f;

// Drives a bot round a circle, as a steering controller would, through the vorl's API.
class CircleSteer : public MonoBehaviour {
public:
    float radius = 20.f;
    float angle = 0.f;
    Vector3 center{0};
    void Update() override {
        Vorl* v = GetComponent<Vorl>();
        const float dt = Time::deltaTime();
        angle += dt * 0.3f * 12.5f * v->Speed() / radius;
        const Vector3 tangent(-std::sin(angle), 0.f, std::cos(angle));
        v->SetRotation(Quat::LookRotation(tangent, Vec3::up));
        const Vector3 target = center + Vector3(std::cos(angle), 0.f, std::sin(angle)) * radius;
        v->TranslatePosition((target - v->transform()->position()));
    }
};

struct MatchWorld {
    content::match::SandboxGameManager* manager = nullptr;
    std::vector<CircleSteer*> steers;
    MatchWorld() {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Physics::Reset();
        ProjectSettings::LoadFromFile(std::string(VORL_SOURCE_DIR) + "/content/settings/ProjectSettings.json");
        manager = GameObject::Create("Manager")->AddComponent<content::match::SandboxGameManager>();
        {
            World::Batch batch;
            GameObject* root = GameObject::Create("BenchMap");
            auto* map = root->AddComponent<Map>();
            GameObject* ground = GameObject::Create("Ground", root->transform());
            ground->transform()->set_position(Vector3(0, -0.5f, 0));
            ground->AddComponent<BoxCollider>()->set_size(Vector3(2 * HALF, 1, 2 * HALF));
            ground->set_layer(LayerMask::NameToLayer("Ground"));
            GameObject* spawns = GameObject::Create("Spawns", root->transform());
            auto* set = spawns->AddComponent<MapSpawnPoint>();
            set->points.emplace_back(spawns->transform());
            map->spawnPoints.emplace_back(set);
            // A grid of sizes 1..4, pooled like the city's small props.
            const int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(OBJECTS))));
            const float step = 2.f * (HALF - 5.f) / static_cast<float>(grid);
            for (int i = 0; i < OBJECTS; ++i) {
                const int size = 1 + i % 4;
                const Vector3 at(-HALF + 5.f + step * static_cast<float>(i % grid), 0.f,
                                 -HALF + 5.f + step * static_cast<float>(i / grid));
                content::match::BuildProp("Prop" + std::to_string(i), size, size, at, root->transform())
                    ->SetPooledObject(true);
            }
        }
        FrameLoop::RunFrame(0.02);  // the manager starts and spawns the user
        // Every vorl runs its own circle through the field, the user's too (its joystick
        // controller stays on, with the stick at rest), so that both benchmarks see the
        // same moves.
        Vorl* user = manager->CurrentVorl();
        user->SetLevel(4);
        user->transform()->set_position(Vector3(20.f, 0, 0));
        steers.push_back(user->gameObject()->AddComponent<CircleSteer>());
        for (int b = 1; b < VORLS; ++b) {
            const float a = 6.2831853f * static_cast<float>(b) / (VORLS - 1);
            const Vector3 center(std::cos(a) * 60.f, 0.f, std::sin(a) * 60.f);
            Vorl* bot = manager->SpawnBot(center + Vector3(20.f, 0, 0), b, 4);
            auto* steer = bot->gameObject()->AddComponent<CircleSteer>();
            steer->center = center;
            steers.push_back(steer);
        }
        // Let the objects settle and fall asleep.
        for (int i = 0; i < 100; ++i) FrameLoop::RunFrame(0.02);
    }
};

MatchWorld& World() {
    static MatchWorld* w = new MatchWorld();
    return *w;
}

void BM_MatchFrame(benchmark::State& state) {
    World();
    for (auto _ : state) FrameLoop::RunFrame(0.02);  // one fixed step and one frame
    state.counters["contactPairs"] = static_cast<double>(Physics::stats().contactPairs);
    state.counters["activeBodies"] = static_cast<double>(Physics::stats().activeBodies);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// The same world and the same moves, without the frame: the physics step with its
// trigger events alone.
void BM_PhysicsStepOnly(benchmark::State& state) {
    MatchWorld& w = World();
    for (auto _ : state) {
        for (CircleSteer* s : w.steers) s->Update();
        Physics::Simulate(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
