// The built City under physics: every object rests on the one ground shape, nothing
// falls through, and the objects go to sleep.
#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/maps/MapFile.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ProjectSettings.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Map.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingGameManager.h"

namespace {

// Registers the map's objects as a timed match does and steps the physics world.
using CityTestManager = RecordingGameManager;

class CityPhysicsTest : public EngineTest {
protected:
    void BeforeEach() override {
        engine::ProjectSettings::LoadFromFile(content::ContentDir() + "/settings/ProjectSettings.json");
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<CityTestManager>();
        content::RegisterBuildList();
    }
    void AfterEach() override { BaseGameManager::Instance.Reset(); }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 30); ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
    CityTestManager* manager = nullptr;
};

}  // namespace

TEST_F(CityPhysicsTest, EveryObjectRestsOnTheGroundAndSleeps) {
    engine::SceneManager::LoadScene("MapCity", engine::LoadSceneMode::Additive);
    engine::FrameLoop::RunFrame(1.0 / 30);  // the load takes effect at the end of the frame
    Map* map = engine::GameObject::FindObjectOfType<Map>();
    ASSERT_NE(map, nullptr);
    engine::Transform* objects = map->transform()->Find("Objects");
    const size_t placed = objects->childCount();
    EXPECT_GT(placed, 2000u);
    // The placed objects, without the movers, chests and extras of the living city.
    auto registered = [&] {
        size_t n = 0;
        for (FallingObjectBehaviour* fob : manager->CurrentFallingObjects()) n += fob->transform()->IsChildOf(objects);
        return n;
    };
    EXPECT_EQ(registered(), placed);

    map->Rotate(90);  // as a match does before it spawns the players
    Seconds(4);
    int below = 0, moved = 0;
    for (FallingObjectBehaviour* fob : manager->CurrentFallingObjects()) {
        const engine::Vector3 p = fob->transform()->position();
        if (p.y < -0.25f) ++below;
        if (p.y > 0.25f) ++moved;
    }
    EXPECT_EQ(below, 0);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(manager->captures.empty());  // nothing reached the fall-back floor
    EXPECT_EQ(registered(), placed);
    // Resting bodies sleep, so a still city costs next to nothing.
    EXPECT_LT(engine::Physics::stats().activeBodies, static_cast<int>(placed / 20));
}
