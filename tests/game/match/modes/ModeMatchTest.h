/*
 * Takes a mode test from an empty engine to a running match. BeforeEach resets the shared state
 * and installs the scripted kit; the test then sets modeId, modeScene and, if needed, spawnPoints,
 * and calls Boot, which copies them into the scene builders and steps frames until the mode scene
 * is open. WaitForStart runs on to the start of play, and Seconds moves game time by fixed steps
 * of a thirtieth of a second. The kit records what the game asked of it, so tests can read ads and
 * end reports afterwards. AfterEach undoes the global settings.
 */
#pragma once
// A small booted game for the mode managers: boot and home scenes with the registries,
// a test map with 20 spawn points, a scripted kit answering the ads, and helpers to run
// frames and make swallowable objects. Each test registers its mode scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "game/match/StringDatabase.h"
#include "game/match/Vorl.h"
#include "game/match/modes/MatchReport.h"
#include "tests/support/DataDirTest.h"

// The kit as a test wants it: ads ready or not, answered at once, late, or never.
class ScriptedKit : public KitCalls::Backend {
public:
    // Decides only how rewarded videos end; interstitials are answered at once whatever is set
    // here.
    enum class Answer { Completed, ClosedEarly, Never };
    bool videoReady = true;
    Answer answer = Answer::Completed;
    int games = 1, launches = 1;
    std::vector<std::string> videos, interstitials;
    // Callbacks of videos shown under Never. A test can call one later to play a late answer, or
    // leave it for an ad that does not come back.
    std::vector<std::function<void(bool)>> unanswered;
    struct Finished {
        bool completed;
        int position;
    };
    std::vector<Finished> finished;

    bool IsRewardedVideoAvailable() override { return videoReady; }
    bool IsInterstitialAvailable() override { return true; }
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) override {
        videos.push_back(placement);
        // The callback is moved into the list, so it outlives this call; otherwise it runs before
        // ShowRewardedVideo returns.
        if (answer == Answer::Never) unanswered.push_back(std::move(done));
        else done(answer == Answer::Completed);
    }
    void ShowInterstitial(const std::string& type, std::function<void()> done) override {
        interstitials.push_back(type);
        done();
    }
    void GameFinished(bool completed, float, const std::string&, const KitCalls::Properties& p) override {
        // A report without a leaderboard position is stored as -99, which keeps it apart from
        // place 0.
        finished.push_back({completed, p.value("leaderboard_position", -99)});
    }
    int GameCount() override { return games; }
    int AppLaunchCount() override { return launches; }
};

class ModeMatchTest : public DataDirTest {
protected:
    ModeMatchTest() : DataDirTest("vorl-modes") {}
    // Handed to KitCalls as a raw pointer, so AfterEach has to unset the backend before the
    // fixture is destroyed.
    ScriptedKit kit;
    // The mode scene (build index 2) a test plays; registered before the boot.
    std::string modeId = "SpeedRun";
    engine::SceneBuilder modeScene;
    int spawnPoints = 20;

    void BeforeEach() override {
        DataDirTest::BeforeEach();
        engine::Physics::Reset();
        MatchReport::Clear();
        // The path is set before the reload, so that the string lists come from the shipped
        // content and not from a directory an earlier test used.
        engine::Application::set_dataPath(std::string(VORL_SOURCE_DIR) + "/content");
        StringDatabase::Reload();
        KitCalls::SetBackend(&kit);
        // The tuning defaults are global; they are put back on both sides of a test so that one
        // test's changes do not reach the next.
        Tuning::Defaults() = TuningSet{};
    }
    void AfterEach() override {
        // Time scale is global too, and a match left slowed or paused would carry over into the
        // next test.
        engine::Time::set_timeScale(1.f);
        KitCalls::SetBackend(nullptr);
        Tuning::Defaults() = TuningSet{};
        engine::Physics::Reset();
        DataDirTest::AfterEach();
    }

    // Boots, goes home and opens the mode scene.
    void Boot() {
        // A copy for the builder to capture, so the scene does not depend on the fixture's member.
        const std::string id = modeId;
        engine::SceneManager::RegisterScene(0, "Boot", [id](engine::Scene&) {
            engine::GameObject::Create("ABTestLoader")->AddComponent<ABTestLoader>();
            auto* modes = engine::GameObject::Create("Modes")->AddComponent<GameModeManager>();
            auto mode = std::make_shared<GameModeParameters>();
            mode->id = id;
            // The name under which the mode scene is registered further down; the two must stay
            // equal.
            mode->gameScene = "TestMode";
            modes->references.gameModes = {mode};
            modes->references.defaultMode = mode;
            auto* maps = engine::GameObject::Create("Maps")->AddComponent<MapManager>();
            auto city = std::make_shared<MapParameters>();
            city->id = "City";
            city->gameScene = "TestMap";
            maps->references.maps = {city};
            maps->references.defaultMap = city;
        });
        engine::SceneManager::RegisterScene(1, "Home", [](engine::Scene&) {
            engine::GameObject::Create("App")->AddComponent<App>();
            auto* rank = engine::GameObject::Create("RankManager")->AddComponent<RankManager>();
            rank->references.ranks.resize(30);
            for (auto& r : rank->references.ranks) r.xpRequired = 100;
            // The rank manager and the services are built in the home scene but have to survive
            // the load of the mode scene.
            engine::GameObject::DontDestroyOnLoad(rank->gameObject());
            engine::GameObject* services = engine::GameObject::Create("Services");
            services->AddComponent<AnalyticsController>();
            services->AddComponent<AdManager>();
            engine::GameObject::DontDestroyOnLoad(services);
        });
        const int points = spawnPoints;
        engine::SceneManager::RegisterScene(10, "TestMap", [points](engine::Scene&) {
            auto* map = engine::GameObject::Create("Map")->AddComponent<Map>();
            auto* set = engine::GameObject::Create("Spawns", map->transform())->AddComponent<MapSpawnPoint>();
            for (int i = 0; i < points; ++i) {
                engine::GameObject* p = engine::GameObject::Create(std::string("P").append(std::to_string(i)), set->transform());
                // Lays the points out in rows of five, 40 units apart. Point 7 lands at x = (7 %
                // 5) * 40 = 80 and z = (7 / 5) * 40 = 40, by integer division.
                p->transform()->set_position({(i % 5) * 40.f, 0, (i / 5) * 40.f});
                set->points.emplace_back(p->transform());
            }
            map->spawnPoints.emplace_back(set);
        });
        // The builder is copied here, so setting modeScene after Boot has no effect on the
        // registered scene.
        engine::SceneManager::RegisterScene(2, "TestMode", modeScene);
        engine::SceneManager::LoadScene(0);
        Seconds(4);  // the boot waits for the kit, then goes home
        engine::SceneManager::LoadScene("TestMode");
        Seconds(0.1);
    }
    // Rounds to whole frames at 30 per second: 0.1 s gives 3 frames and 4 s gives 120.
    static void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 30 + 0.5); i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
    static engine::GameObject* BuildTestVorl(engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("Vorl", parent);
        auto* v = go->AddComponent<Vorl>();
        engine::GameObject* crown = engine::GameObject::Create("Crown", go->transform());
        // The crown starts hidden, so a test that finds it active knows the game switched it on.
        crown->SetActive(false);
        v->references.crownObject = crown;
        return go;
    }
    static engine::Prefab TestVorl() { return engine::Prefab{"TestVorl", BuildTestVorl}; }
    // A registered object of `points` under the given manager.
    static FallingObjectBehaviour* MakeObject(BaseGameManager* gm, int points) {
        // Enabled once its points are set: it registers itself then, as a city object does.
        engine::GameObject* go = engine::GameObject::Create("Object");
        go->SetActive(false);
        auto* fo = go->AddComponent<FallingObject>();
        fo->SetPoints(points);
        go->SetActive(true);
        // Enabling may already have registered the object and given it its behaviour; registering
        // by hand is only for when it has not, which avoids doing it twice.
        if (!go->GetComponent<FallingObjectBehaviour>()) gm->RegisterFallingObject(fo);
        return go->GetComponent<FallingObjectBehaviour>();
    }
    template <class M>
    void WaitForStart(M* gm) {
        // Gives the match 300 frames, 10 s of game time, to start. Stopping at that limit turns a
        // match that does not begin into a failed assertion instead of an endless loop.
        for (int i = 0; i < 30 * 10 && !gm->HasGameStarted(); ++i) engine::FrameLoop::RunFrame(1.0 / 30);
        ASSERT_TRUE(gm->HasGameStarted());
    }
};
