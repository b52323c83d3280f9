// Paths, path followers, the animator stand-in and level of detail by screen size.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/motion/Animator.h"
#include "engine/motion/LODGroup.h"
#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {
class MotionTest : public EngineTest {};

// Three sides of a 10 by 10 square in the XZ plane; closed adds the side from the last point back
// to the first, so the length goes from 30 to 40.
Spline* Square(bool closed) {
    auto* s = GameObject::Create("Path")->AddComponent<Spline>();
    s->SetPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, closed);
    return s;
}
}  // namespace

TEST_F(MotionTest, SplineLengthPointAndTangentAtADistance) {
    Spline* open = Square(false);
    Spline* loop = Square(true);
    EXPECT_FLOAT_EQ(open->Length(), 30.f);
    EXPECT_FLOAT_EQ(loop->Length(), 40.f);
    struct Case {
        Spline* s;
        float d;
        Vector3 point, tangent;
    };
    // Distance 15 uses up the first side and goes 5 into the second, giving (10, 0, 5). An open
    // path clamps: 99 stops at the last point and -3 at the first, each with the direction of the
    // nearest side. A closed path wraps, so 45 is the same place as 5, and 35 lies halfway along
    // the closing side.
    const Case cases[] = {
        {open, 5, {5, 0, 0}, {1, 0, 0}},     {open, 15, {10, 0, 5}, {0, 0, 1}},
        {open, 99, {0, 0, 10}, {-1, 0, 0}},  {open, -3, {0, 0, 0}, {1, 0, 0}},
        {loop, 35, {0, 0, 5}, {0, 0, -1}},   {loop, 45, {5, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(Vec3::Distance(c.s->GetPoint(c.d), c.point), 1e-4f) << c.d;
        EXPECT_LT(Vec3::Distance(c.s->GetTangent(c.d), c.tangent), 1e-4f) << c.d;
    }
    // The path follows its object: the map turns once it has loaded.
    loop->transform()->set_position({100, 0, 0});
    loop->ManualUpdate();
    EXPECT_LT(Vec3::Distance(loop->GetPoint(5), Vector3(105, 0, 0)), 1e-4f);
}

TEST_F(MotionTest, FollowerMovesOnlyThroughItsManualStepsAtItsOffset) {
    Spline* s = Square(true);
    auto* c = GameObject::Create("Mover")->AddComponent<SplineController>();
    c->SetSpline(s);
    c->speed = 4;
    c->offset = 1;
    // Position is a fraction of the length: 0.05 * 40 = 2.
    c->SetPosition(0.05f);  // 2 units along
    Frames(3);
    EXPECT_FLOAT_EQ(c->position(), 0.05f) << "no self-ticking";
    c->ManualFixedUpdate();
    EXPECT_FLOAT_EQ(c->position(), 0.05f) << "frame mode moves in the frame step only";
    c->ManualUpdate();
    // The speed is in units per second, so one manual step adds 4 times the frame's delta to the 2
    // units already covered.
    const float along = 2.f + 4.f * Time::deltaTime();
    EXPECT_LT(Vec3::Distance(c->transform()->position(), Vector3(along, 0, -1)), 1e-3f) << "right of travel along +x is -z";
    c->forward = false;
    c->ManualUpdate();
    EXPECT_LT(c->position() * 40.f, along);
    c->SetSpline(nullptr);
    const Vector3 at = c->transform()->position();
    c->ManualUpdate();
    EXPECT_EQ(c->transform()->position(), at) << "without a path it stays";
}

TEST_F(MotionTest, AnimatorStatesParametersEnterCallbacksAndVisibility) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->defaultState = "Walk";
    ctrl->states = {{"Walk", 0.1f, 2.f, 0, 0, 0}, {"Run", 0.2f, 3.f, 0, 0, 0}, {"Idle"}};
    ctrl->transitions = {{"", "Run", "Hurry", "", true}, {"Run", "Idle", "", "Tired", true}};
    GameObject* go = GameObject::Create("Model");
    auto* a = go->AddComponent<Animator>();
    std::vector<std::string> entered;
    // Subscribed before the controller is set, because setting it enters the default state and
    // Walk must be recorded.
    a->OnStateEnter.Subscribe(a, [&](const std::string& s) { entered.push_back(s); });
    a->SetController(ctrl);
    // The transition to Run names no source state and fires from Walk; Idle is reached from Run
    // once Tired is true.
    a->SetTrigger("Hurry");
    a->SetBool("Tired", true);
    EXPECT_EQ(a->CurrentState(), "Idle");
    EXPECT_EQ(entered, (std::vector<std::string>{"Walk", "Run", "Idle"}));
    a->Play("Nowhere");
    EXPECT_EQ(a->CurrentState(), "Idle") << "an unknown state is ignored";

    // Culled while its renderer is out of the view; plays once it is seen.
    struct Seen : MonoBehaviour {
        void OnBecameVisible() override {}
    };
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    camObj->AddComponent<Camera>();
    // An unrotated camera looks along +z, so from z = 10 the body at the origin is behind it, and
    // from z = -10 in front.
    camObj->transform()->set_position({0, 0, 10});  // looking away
    GameObject* body = GameObject::Create("Body", go->transform());
    MeshRenderer::Add(body, Meshes::Box(), nullptr);
    body->AddComponent<Seen>();
    a->Play("Walk");
    Frames(5);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FLOAT_EQ(a->StateTime(), 0.f);
    camObj->transform()->set_position({0, 0, -10});
    Frames(5);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_GT(a->StateTime(), 0.f);
    a->set_enabled(false);
    const float t = a->StateTime();
    Frames(3);
    EXPECT_FLOAT_EQ(a->StateTime(), t) << "switched off, it stands still";
}

// Events raise once each at their time, a state entered from a handler starts its own
// events from its start, and a move with a scale holds its end.
TEST_F(MotionTest, AnimatorEventsAtSetTimesAndMoves) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->defaultState = "Land";
    AnimatorState land{.name = "Land"};
    land.events = {{0.1f, "Shake"}, {0.3f, "Ready"}};
    AnimatorState fall{.name = "Fall"};
    fall.moveBy = {0, 10, 0};
    fall.scaleTo = 0;
    fall.moveSeconds = 0.5f;
    fall.events = {{0.f, "Start"}};
    ctrl->states = {land, fall};
    ctrl->transitions = {{.to = "Fall", .trigger = "Go"}};
    GameObject* go = GameObject::Create("Pile");
    go->transform()->set_localPosition({1, 2, 3});
    auto* a = go->AddComponent<Animator>();
    std::vector<std::string> raised;
    // Raising Ready sets a trigger from inside the handler, so the state changes while events are
    // being raised.
    a->OnEvent.Subscribe(a, [&](const std::string& e) {
        raised.push_back(e);
        if (e == "Ready") a->SetTrigger("Go");
    });
    a->SetController(ctrl);
    Frames(6);  // 0.2 s
    EXPECT_EQ(raised, (std::vector<std::string>{"Shake"}));
    // 0.4 s in total passes Ready at 0.3 s; its handler moves to Fall, whose event at 0 is raised
    // in the same run of frames.
    Frames(6);
    EXPECT_EQ(raised, (std::vector<std::string>{"Shake", "Ready", "Start"}));
    EXPECT_EQ(a->CurrentState(), "Fall");
    // One more second covers the half-second move: y ends at 2 + 10 = 12, since moveBy adds to the
    // starting position, and the scale ends at 0.
    Frames(30);
    EXPECT_EQ(raised.size(), 3u) << "each event once";
    EXPECT_NEAR(go->transform()->localPosition().y, 12.f, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.f, 1e-4f);
}

TEST_F(MotionTest, LevelOfDetailByShareOfTheView) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    GameObject* go = GameObject::Create("House");
    // The sizes differ by a hair, so each mesh is a separate object to compare while the height in
    // view stays nearly the same.
    auto fine = Meshes::Box(Vector3(2)), coarse = Meshes::Box(Vector3(2.001f)), coarsest = Meshes::Box(Vector3(2.002f));
    MeshRenderer::Add(go, fine, nullptr);
    auto* lod = go->AddComponent<LODGroup>();
    // Each level holds the smallest share of the view it is used for, from large to small; the
    // final 0 catches everything farther away.
    lod->levels = {{0.2f, fine}, {0.05f, coarse}, {0.f, coarsest}};
    struct Case {
        float distance;
        int level;
    };
    // The last case comes near again, which shows that a coarse level is left as well as entered.
    for (const Case& c : {Case{5, 0}, Case{40, 1}, Case{400, 2}, Case{6, 0}}) {
        go->transform()->set_position({0, 0, c.distance});
        lod->ManualUpdate();
        EXPECT_EQ(lod->CurrentLevel(), c.level) << c.distance;
        EXPECT_EQ(go->GetComponent<MeshFilter>()->sharedMesh, lod->levels[c.level].mesh);
    }
    EXPECT_GT(LODGroup::RelativeHeight(*cam, Bounds({0, 0, 10}, Vector3(4))), 0.3f);
}
