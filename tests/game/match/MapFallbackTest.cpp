// The collider under the city takes swallowable objects that fell off the map out of play.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/MapFallback.h"
#include "tests/game/foundation/FoundationFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Steps the physics world as a running match does and writes the captures down.
class FallbackMatch : public BaseGameManager {
public:
    // Gives the object a behaviour that can take it out of play, reusing one that is there. The
    // manager is set first because captures are reported to it.
    void RegisterFallingObject(FallingObject* fo) override {
        FallingObjectBehaviour* fob = fo->GetComponent<FallingObjectBehaviour>();
        if (!fob) fob = fo->gameObject()->AddComponent<DestroyableFallingObject>();
        fob->SetGameManager(this);
        fob->SetFallingObject(fo);
        AddFallingObject(fob);
    }
    void UnregisterFallingObject(FallingObject*) override {}
    // Notes the id alone; -1 stands for an object captured by no vorl.
    void ProcessCapture(FallingObjectBehaviour*, int vorlId) override { captures.push_back(vorlId); }
    void ProcessKill(int, int) override {}
    std::vector<int> captures;
};

// A 1 m box body; its collider on the root or on a part under it.
GameObject* Body(const std::string& name, const Vector3& at, bool colliderOnPart) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    // The rigidbody goes on the root in both cases, so with a part the collider that touches the
    // floor belongs to a different object than the body.
    GameObject* holder = colliderOnPart ? GameObject::Create("Part", go->transform()) : go;
    holder->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::Rigidbody>();
    return go;
}

}  // namespace

class MapFallbackTest : public FoundationTest {
protected:
    FallbackMatch* match = nullptr;
    // The order counts: physics is emptied and the layers are loaded before any body exists, and
    // the old manager instance is cleared before the new match is created. The floor spans 100
    // units each way in x and z, with its top at y = -19.
    void SetUp() override {
        FoundationTest::SetUp();
        engine::Physics::Reset();
        ASSERT_TRUE(engine::ProjectSettings::LoadFromFile(std::string(VORL_SOURCE_DIR) +
                                                          "/content/settings/ProjectSettings.json"));
        BaseGameManager::Instance.Reset();
        match = GameObject::Create("Match")->AddComponent<FallbackMatch>();
        GameObject* floor = GameObject::Create("MapFallback");
        floor->transform()->set_position(Vector3(0, -20, 0));
        floor->AddComponent<engine::BoxCollider>()->set_size(Vector3(200, 2, 200));
        floor->AddComponent<MapFallback>();
    }
    // Objects go first, while the physics world and the layers they use are still there; the
    // globals are reset after them.
    void TearDown() override {
        FoundationTest::TearDown();
        BaseGameManager::Instance.Reset();
        engine::Physics::Reset();
        engine::ProjectSettings::ResetToDefaults();
    }
};

// Being taken out and being counted are separate results: the object marked as falling into a
// shaft is removed like the others but not counted as gone through the ground.
TEST_F(MapFallbackTest, OnlySwallowableObjectsThatLandOnItAreTakenOutOfPlay) {
    struct Case {
        const char* name;
        std::function<GameObject*(const Vector3&)> make;
        bool takenOut;
        int fellThrough;  // counted as gone through the ground
    } cases[] = {
        {"swallowable object",
         [](const Vector3& at) {
             engine::World::Batch batch;
             GameObject* go = Body("Crate", at, false);
             go->AddComponent<FallingObject>();
             return go;
         },
         true, 1},
        {"swallowable object let into a shaft",
         [](const Vector3& at) {
             GameObject* go = nullptr;
             {
                 // This batch has to close before the lookup below, because the behaviour is
                 // attached when the object registers and that waits for the end of the batch.
                 engine::World::Batch batch;
                 go = Body("Bin", at, false);
                 go->AddComponent<FallingObject>();
             }
             if (auto* fob = go->GetComponent<FallingObjectBehaviour>()) fob->MarkFallingInto(2);
             return go;
         },
         true, 0},
        {"swallowable object whose collider is a part",
         [](const Vector3& at) {
             engine::World::Batch batch;
             GameObject* go = Body("Car", at, true);
             go->AddComponent<FallingObject>();
             return go;
         },
         true, 1},
        {"untagged body", [](const Vector3& at) { return Body("Rock", at, false); }, false, 0},
        {"tagged body with nothing to take it out",
         [](const Vector3& at) {
             GameObject* go = Body("Loose", at, false);
             // The tag alone must not be enough: with no FallingObject on it, the body stays on
             // the floor.
             go->set_tag(FallingObject::TAG);
             return go;
         },
         false, 0},
    };
    auto* fallback = GameObject::FindObjectOfType<MapFallback>();
    // The five cases land at x = -60, -30, 0, 30 and 60, well inside the floor, so bodies that
    // stay lying there don't touch the later ones.
    float x = -60;
    for (const Case& c : cases) {
        match->captures.clear();
        // The count runs on through all cases, so each one is judged by how much it adds.
        const int fellBefore = fallback->FellThrough();
        // The reference turns false once the object is destroyed, which makes it possible to ask
        // about a removed body.
        engine::Ref<GameObject> body(c.make(Vector3(x, -15, 0)));
        x += 30;
        Frames(60);  // two seconds: it lands and, when it stays, comes to rest on the floor
        EXPECT_EQ(fallback->FellThrough() - fellBefore, c.fellThrough) << c.name;
        if (c.takenOut && c.fellThrough) {
            EXPECT_EQ(match->captures, std::vector<int>{-1}) << c.name;  // captured by no vorl
            EXPECT_FALSE(body) << c.name;
        } else if (c.takenOut) {
            EXPECT_EQ(match->captures.size(), 1u) << c.name;
            EXPECT_FALSE(body) << c.name;
        } else {
            EXPECT_TRUE(match->captures.empty()) << c.name;
            ASSERT_TRUE(body) << c.name;
            // The floor's top at -19 plus half of the 1 m box puts a resting centre at -18.5.
            EXPECT_NEAR(body->transform()->position().y, -18.5f, 0.1f) << c.name;
        }
    }
}

TEST_F(MapFallbackTest, AnObjectOffTheCitysEdgeIsToldFromOneThatWentThroughTheGround) {
    // The ground's footprint is x and z within 20 of the origin; the bodies start under it.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position(Vector3(0, -12, 0));
    auto* box = ground->AddComponent<engine::BoxCollider>();
    // One unit thick around y = -12, so its underside is at -12.5. The bodies start at -15 with
    // their tops at -14.5 and fall without touching it.
    box->set_size(Vector3(40, 1, 40));
    auto* fallback = GameObject::FindObjectOfType<MapFallback>();
    // The test above sets no ground, and there even an object at x = -60 counts as fallen through;
    // with the box known, the place decides.
    fallback->SetGround(box);
    // x = 10 is within the ground's 20 and x = 60 is beyond it, yet both are above the floor, so
    // both land and are captured.
    for (const Vector3& at : {Vector3(10, -15, 0), Vector3(60, -15, 0)}) {
        engine::World::Batch batch;
        Body("Crate", at, false)->AddComponent<FallingObject>();
    }
    Frames(60);
    EXPECT_EQ(fallback->FellThrough(), 1) << "under the ground";
    EXPECT_EQ(fallback->LeftMap(), 1) << "beyond its edge";
    EXPECT_EQ(match->captures, (std::vector<int>{-1, -1})) << "both taken out of play";
}
