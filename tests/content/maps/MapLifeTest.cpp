// A headless timed match on each shipped map, booted as the game binary boots it: the
// movers walk and drive their paths and get swallowed, the extras and chests stand on the
// ground, and nothing falls through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "game/match/extras/ExtraManager.h"
#include "game/match/movers/MovableAnimation.h"
#include "game/match/movers/MovableManager.h"
#include "game/match/modes/ModeLauncher.h"
#include "tests/support/ContentGameTest.h"

namespace {

// Boots a full match on the map given as the parameter and watches it from outside. The setup only
// queues the first scene; each test then runs frames until the match has started, and again to let
// time pass. Mode and map are chosen before that load, and the fixed seed makes runs repeatable.
class MapLifeTest : public ContentGameTest, public ::testing::WithParamInterface<const char*> {
protected:
    void BeforeEach() override {
        ContentGameTest::BeforeEach();
        engine::Random::InitState(5);
        ModeLauncher::Configure("Timer", true);
        ModeLauncher::SetRequestedMap(GetParam());
        engine::SceneManager::LoadScene(0);
    }
};

}  // namespace

TEST_P(MapLifeTest, MoversRunTheirPathsAndAreSwallowedAndNothingFallsThrough) {
    BaseGameManager* manager = nullptr;
    // Waits at most 900 frames, 30 seconds of play. The instance is fetched again after every
    // frame because it is null until the mode scene has made its manager.
    for (int i = 0; i < 30 * 30 && !(manager && manager->HasGameStarted()); ++i) {
        Frames(1);
        manager = BaseGameManager::Instance.get();
    }
    ASSERT_TRUE(manager && manager->HasGameStarted());
    ASSERT_TRUE(MapManager::Instance() && MapManager::Instance()->CurrentMap());
    EXPECT_EQ(MapManager::Instance()->CurrentMap()->id, GetParam());
    ASSERT_NE(MovableManager::Instance.get(), nullptr);
    EXPECT_GT(MovableManager::Instance->Prespawned(), 0);

    // Only movers present at the start are recorded. Later the living movers are searched for in
    // this table, so a recorded pointer whose object has gone is never followed.
    std::map<MovableAnimation*, engine::Vector3> start;
    for (MovableAnimation* m : engine::GameObject::FindObjectsOfType<MovableAnimation>()) {
        start[m] = m->transform()->position();
        EXPECT_TRUE(m->IsKinematic()) << "a mover on its path is kinematic";
    }
    ASSERT_FALSE(start.empty());
    // Held as Ref, so that a ball swallowed or removed during the next 20 seconds tests as empty
    // and is passed over.
    std::vector<engine::Ref<engine::GameObject>> balls;
    if (auto* extras = engine::GameObject::FindObjectOfType<Quobix::Extra::ExtraManager>())
        for (auto& b : extras->chaseModeBalls) balls.emplace_back(b);

    Frames(30 * 20);
    int moved = 0;
    for (MovableAnimation* m : engine::GameObject::FindObjectsOfType<MovableAnimation>()) {
        auto it = start.find(m);
        if (it != start.end() && engine::Vec3::Distance(m->transform()->position(), it->second) > 1.f) ++moved;
    }
    // Movers swallowed meanwhile count as not moved, which is why just over half is asked: with 9
    // at the start, 9 / 2 is 4 and 5 must have moved.
    EXPECT_GT(moved, static_cast<int>(start.size()) / 2);
    EXPECT_GT(MovableManager::Instance->Spawned(), 5) << "one per set every 1 to 3 s";
    for (auto& b : balls) {
        if (!b || !b->activeInHierarchy()) continue;
        EXPECT_NEAR(b->transform()->position().y, 0.f, 0.6f) << b->name();
    }

    Frames(30 * 40);
    for (MovableAnimation* m : engine::GameObject::FindObjectsOfType<MovableAnimation>()) {
        // A mover that is no longer kinematic has left its path and may be falling down a shaft,
        // so only those still on a path must be above the ground.
        if (m->IsKinematic()) {
            EXPECT_GT(m->transform()->position().y, -0.5f) << m->gameObject()->name();
        }
    }
}

// Runs both tests of the suite on each map, the one defined below included.
INSTANTIATE_TEST_SUITE_P(ShippedMaps, MapLifeTest, ::testing::Values("City", "Pirates", "Farm"));

TEST_P(MapLifeTest, TheUserOnAChaseBallStartsAChase) {
    BaseGameManager* manager = nullptr;
    for (int i = 0; i < 30 * 30 && !(manager && manager->HasGameStarted()); ++i) {
        // On in the loader's tuning, once it has woken.
        Tuning::Current().blackVorlConfig.ChaseModeEnabled = true;
        Frames(1);
        manager = BaseGameManager::Instance.get();
    }
    ASSERT_TRUE(manager && manager->HasGameStarted());
    auto* extras = engine::GameObject::FindObjectOfType<Quobix::Extra::ExtraManager>();
    ASSERT_NE(extras, nullptr);
    engine::GameObject* ball = nullptr;
    for (auto& b : extras->chaseModeBalls)
        if (b) ball = b.get();
    ASSERT_NE(ball, nullptr) << "chase on: the balls stay";
    Vorl* user = manager->CurrentVorl();
    // Allows 60 frames, two seconds. The user is put back on the ball before each one, since the
    // match goes on and may move it, and the touch takes effect only as frames run.
    for (int i = 0; i < 60 && user->VorlMode() != Vorl::VorlModeEnum::ChaseMode; ++i) {
        if (ball && !ball->destroyPending()) {
            engine::Vector3 at = ball->transform()->position();
            user->transform()->set_position({at.x, 0, at.z});
        }
        Frames(1);
    }
    EXPECT_EQ(user->VorlMode(), Vorl::VorlModeEnum::ChaseMode);
    // The tuning is shared, so the chase is switched off for later tests. The check above is not
    // fatal, which lets this line run even when it fails.
    Tuning::Current().blackVorlConfig.ChaseModeEnabled = false;
}
