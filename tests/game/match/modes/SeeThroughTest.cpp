// See-through buildings: objects on the line of sight turn see-through in the frame they
// are hit and solid again in the first frame they are not.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectTransparency.h"
#include "game/match/TransparencyManager.h"

using namespace engine;

namespace {

// Checks which objects between camera and target are swapped for a see-through twin, and when they
// are swapped back. The camera stands at (0, 20, -20) and the target at the origin, so the line of
// sight runs through points such as (0, 10, -10) and (0, 5, -5), where the tests put their
// buildings. One Frame lets the manager look along the line and update the objects. Tests then
// read the object's transparency component, its renderers and the manager's current list.
class SeeThroughTest : public ::testing::Test {
protected:
    TransparencyManager* manager = nullptr;
    GameObject* camera = nullptr;
    GameObject* target = nullptr;
    std::shared_ptr<Material> glass;

    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Physics::Reset();
        camera = GameObject::Create("Main Camera");
        // The manager below is given a target and a material but no camera, so the camera carries
        // the main camera's tag.
        camera->set_tag("MainCamera");
        camera->AddComponent<Camera>();
        camera->transform()->set_position({0, 20, -20});
        target = GameObject::Create("User");
        glass = Material::Create("Transparent", Color(1, 1, 1, 0.3f));
        manager = GameObject::Create("TransparencyManager")->AddComponent<TransparencyManager>();
        manager->references.transparentMaterial = glass;
        manager->SetTarget(target->transform());
    }
    void TearDown() override {
        FrameLoop::Reset();
        Physics::Reset();
        Log::SetConsole(true);
    }
    // A building with a mesh, a tagged box collider and a child mesh.
    FallingObject* Building(const std::string& name, const Vector3& at, bool canBeTransparent = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        auto* box = go->AddComponent<BoxCollider>();
        // Reaches 2 units to each side of the centre, which decides whether a building beside the
        // line is touched.
        box->set_size({4, 4, 4});
        go->set_tag(FallingObject::TAG);
        MeshRenderer::Add(go, Meshes::Box(), Material::Create("Standard"));
        GameObject* roof = GameObject::Create("Roof", go->transform());
        MeshRenderer::Add(roof, Meshes::Box(), Material::Create("Standard"));
        auto* fo = go->AddComponent<FallingObject>();
        fo->SetCanBeTransparent(canBeTransparent);
        return fo;
    }
    static void Frame() { FrameLoop::RunFrame(1.0 / 30); }
};

}  // namespace

TEST_F(SeeThroughTest, ABuildingOnTheLineTurnsAndReturns) {
    // The middle of the line from the camera to the origin, so the box is hit squarely.
    FallingObject* b = Building("Tower", {0, 10, -10});
    Frame();
    // Building does not add this component; it appears on the object during the frame of the hit.
    auto* t = b->GetComponent<FallingObjectTransparency>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsTransparent());
    ASSERT_NE(t->Twin(), nullptr);
    EXPECT_EQ(t->Twin()->name(), "Tower (Transparent)");
    // The argument true searches inactive children as well, so a switched-off collider would also
    // be found.
    EXPECT_EQ(t->Twin()->GetComponentInChildren<BoxCollider>(true), nullptr) << "the twin has no colliders";
    auto* own = b->GetComponent<MeshRenderer>();
    auto* twin = t->Twin()->GetComponent<MeshRenderer>();
    ASSERT_NE(twin, nullptr);
    // Turning see-through swaps renderers: the object's own is disabled and the twin's, with the
    // glass material, is enabled.
    EXPECT_FALSE(own->enabled());
    EXPECT_TRUE(twin->enabled());
    EXPECT_EQ(twin->sharedMaterial, glass);
    EXPECT_EQ(manager->CurrentTransparentObjects().size(), 1u);

    // The vorl moves away: the line no longer crosses the building.
    target->transform()->set_position({60, 0, 0});
    Frame();
    EXPECT_FALSE(t->IsTransparent());
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(twin->enabled());
    EXPECT_TRUE(manager->CurrentTransparentObjects().empty());
    // The single child is the copied roof, still alone after the return to solid.
    EXPECT_EQ(t->Twin()->transform()->childCount(), 1) << "the twin is made once";
}

TEST_F(SeeThroughTest, ObjectsThatMayNotTurnStaySolidAndSeveralHitsListOnce) {
    FallingObject* solid = Building("Solid", {0, 10, -10}, false);
    FallingObject* twice = Building("Twice", {0, 5, -5});
    // A second collider on the same object lets one line hit it twice, while the list must hold it
    // once.
    auto* extra = twice->gameObject()->AddComponent<SphereCollider>();
    (void)extra;
    Frame();
    // A refused object does not even get the component, so null is the expected result here.
    EXPECT_EQ(solid->GetComponent<FallingObjectTransparency>(), nullptr);
    EXPECT_EQ(manager->CurrentTransparentObjects().size(), 1u);
}

TEST_F(SeeThroughTest, TheChaseSweepAlsoCatchesObjectsBesideTheLine) {
    // 3 units beside the line's middle; the sweep's radius is a quarter of ~28 units.
    FallingObject* side = Building("Side", {5, 10, -10});
    Frame();
    auto* t = side->GetComponent<FallingObjectTransparency>();
    // Either state counts as solid: no component yet, or one that is not transparent.
    EXPECT_TRUE(t == nullptr || !t->IsTransparent());
    manager->opponentChaseTransparencyMode = true;
    Frame();
    t = side->GetComponent<FallingObjectTransparency>();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsTransparent());
    manager->opponentChaseTransparencyMode = false;
    Frame();
    EXPECT_FALSE(t->IsTransparent());
}
