// A headless timed match on the City, booted as the game binary boots it: seven vorls
// on the map, every object either swallowed or standing on the ground.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/ProjectSettings.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Map.h"
#include "game/match/Vorl.h"
#include "game/match/modes/ModeLauncher.h"
#include "tests/support/ContentGameTest.h"

namespace {

using CityMatchTest = ContentGameTest;

}  // namespace

TEST_F(CityMatchTest, SevenVorlsAndNoObjectFallsThroughTheGround) {
    engine::Random::InitState(3);
    ModeLauncher::Configure("Timer", true);
    engine::SceneManager::LoadScene(0);

    // Boot, home, the mode scene, the map and the countdown.
    BaseGameManager* manager = nullptr;
    for (int i = 0; i < 30 * 30 && !(manager && manager->HasGameStarted()); ++i) {
        Frames(1);
        manager = BaseGameManager::Instance.get();
    }
    ASSERT_TRUE(manager && manager->HasGameStarted());
    Map* map = engine::GameObject::FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    engine::Transform* objects = map->transform()->Find("Objects");
    ASSERT_NE(objects, nullptr);
    const int placed = objects->childCount();
    EXPECT_EQ(manager->CurrentVorls().size(), 7u);

    Frames(30 * 30);
    const int ground = engine::ProjectSettings::NameToLayer("OnGround");
    int standing = 0, fallenThrough = 0;
    for (engine::Transform* t : objects->children()) {
        engine::GameObject* go = t->gameObject();
        // Swallowed: falling in a shaft, or captured and about to go.
        if (!go->activeInHierarchy() || go->destroyPending() || go->layer() != ground) continue;
        if (auto* fob = go->GetComponent<FallingObjectBehaviour>(); fob && fob->IsDestroyed()) continue;
        const float y = t->position().y;
        if (y < -0.5f) ++fallenThrough;
        else ++standing;
    }
    EXPECT_EQ(fallenThrough, 0);
    EXPECT_GT(standing, placed / 2);
    EXPECT_EQ(manager->CurrentVorls().size(), 7u);
    for (const auto& v : manager->CurrentVorls()) {
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->transform()->position().y, 0.f, 0.5f) << v->gameObject()->name();
    }

}
