/*
 * These tests check how rigid bodies move: each builds a small scene with the fixture's helpers,
 * advances it by a fixed number of 0.02 s steps and compares transforms, velocities and sleep
 * state with hand-worked values. Scenes with a floor have its top at height 0, so a unit box rests
 * with its centre at 0.5. Several tests first let a body fall asleep and then change something
 * around it, since a sleeping body must be woken by the change to react at all. Tolerances leave
 * room for the solver, except where a body must not move at all.
 */
#include "PhysicsFixture.h"

using namespace engine;

class Bodies : public PhysicsTest {};

TEST_F(Bodies, RestOnTheGroundAndFallAsleep) {
    Floor();
    auto* box = Make("Box", {0, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    // 200 steps are 4 s, long enough for the box to settle and for the engine to put it to sleep.
    Steps(200);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(Bodies, FallWhenMovedToALayerTheGroundDoesNotMeet) {
    int ground = Layer(8, "Ground");
    int onGround = Layer(9, "OnGround");
    int falling = Layer(10, "Falling");
    Physics::IgnoreLayerCollision(ground, falling);
    Floor(ground);
    auto* box = Make("Box", {0, 0.5f, 0}, onGround);
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    Steps(200);
    // ASSERT rather than EXPECT: if the box were still awake, the fall below would prove nothing
    // about waking on a layer change.
    ASSERT_TRUE(rb->IsSleeping());
    ASSERT_NEAR(box->transform()->position().y, 0.5f, 0.02f);

    box->set_layer(falling);
    Steps(25);  // half a second: about 1.2 m of free fall
    // The bound is loose on purpose: from 0.5 a fall of about 1.2 m ends near -0.7.
    EXPECT_LT(box->transform()->position().y, -0.5f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    auto* k = Make("K", {0, 2, 0});
    AddBox(k, {1, 1, 1});
    auto* rb = AddBody(k, true);
    Steps(10);
    EXPECT_FLOAT_EQ(k->transform()->position().y, 2.f);
    rb->set_position({3, 2, 0});
    // Passes the new pose on to the physics world without a step. The ray is cast straight
    // afterwards and has to find the box in its new place.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), k);
    // The ray comes down from height 10 and meets the top face: centre 2 plus half the box height
    // of 1.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(Bodies, SwitchingKinematicAtRunTime) {
    auto* box = Make("Box", {0, 5, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box, true);
    Steps(10);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 5.f);
    rb->set_isKinematic(false);
    Steps(10);
    float y = box->transform()->position().y;
    // Ten steps are 0.2 s, in which a body falls about 0.2 m, so 4.9 is passed with room to spare.
    EXPECT_LT(y, 4.9f);
    rb->set_isKinematic(true);
    Steps(10);
    // An exact comparison with the height before the switch: the body must stop dead, and the
    // velocity gathered in the fall is cleared rather than kept for later.
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);
    EXPECT_EQ(rb->velocity(), Vector3(0));
}

TEST_F(Bodies, GravityOffKeepsAFloatingBodyInPlace) {
    auto* box = Make("Box", {0, 5, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    rb->set_useGravity(false);
    Steps(20);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 5.f);
}

TEST_F(Bodies, AddForceModes) {
    // With mass 2 and a step of 0.02 s, VelocityChange adds f as it is, Impulse gives 2 / 2 = 1,
    // Force gives 100 * 0.02 / 2 = 1, and Acceleration gives 50 * 0.02 = 1 whatever the mass.
    struct Case {
        ForceMode mode;
        Vector3 f;
        float mass;
        Vector3 expected;  // velocity after one step of 0.02 s
    } cases[] = {
        {ForceMode::VelocityChange, {2, 0, 0}, 2.f, {2, 0, 0}},
        {ForceMode::Impulse, {2, 0, 0}, 2.f, {1, 0, 0}},
        {ForceMode::Force, {100, 0, 0}, 2.f, {1, 0, 0}},
        {ForceMode::Acceleration, {50, 0, 0}, 2.f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Physics::Reset();
        auto* box = Make("Box", {0, 5, 0});
        AddBox(box, {1, 1, 1});
        auto* rb = AddBody(box);
        // Gravity is off so that the force is the only thing changing the velocity.
        rb->set_useGravity(false);
        rb->set_mass(c.mass);
        rb->AddForce(c.f, c.mode);
        Steps(1);
        Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << static_cast<int>(c.mode);
        // The next case builds its box in the same place, so this one has to be gone at once.
        GameObject::DestroyImmediate(box);
    }
}

TEST_F(Bodies, FrozenAxesDoNotMove) {
    auto* box = Make("Box", {0, 5, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    // Gravity stays on, so it is the frozen Y axis alone that holds the body up, and the spin set
    // below has to be cancelled by FreezeRotation. X is left free: 1 m/s over 0.2 s moves it about
    // 0.2.
    rb->set_constraints(FreezePositionY | FreezeRotation);
    rb->set_velocity({1, 0, 0});
    rb->set_angularVelocity({0, 3, 0});
    Steps(10);
    EXPECT_FLOAT_EQ(box->transform()->position().y, 5.f);
    EXPECT_GT(box->transform()->position().x, 0.1f);
    EXPECT_NEAR(Quat::Angle(box->transform()->rotation(), Quat::identity), 0.f, 1e-3f);
}

TEST_F(Bodies, DragSlowsABodyDown) {
    auto make = [&](float drag) {
        auto* box = Make("Box", {0, 5, 0});
        AddBox(box, {1, 1, 1});
        auto* rb = AddBody(box);
        rb->set_useGravity(false);
        rb->set_drag(drag);
        rb->set_velocity({10, 0, 0});
        return rb;
    };
    auto* plain = make(0);
    auto* damped = make(2);
    // Both boxes are created at the same spot. This one is moved away before the first step, or
    // they would push each other apart and spoil both velocities.
    damped->transform()->set_position({0, 5, 10});
    // The per-step formula gives about 1.30. A smooth decay of 10 * e^-2 would give about 1.35,
    // just outside the tolerance, so the test fixes the way drag is applied as well as its size.
    Steps(50);  // one second
    EXPECT_NEAR(plain->velocity().x, 10.f, 1e-3f);
    // Drag 2 per second over one second of 0.02 s steps: 10 * (1 - 0.04)^50.
    EXPECT_NEAR(damped->velocity().x, 10.f * std::pow(0.96f, 50.f), 0.05f);
}

TEST_F(Bodies, ChildCollidersJoinTheBodyShape) {
    Floor();
    // The body's only collider hangs one unit below it, on a child: the body rests one unit up.
    auto* body = Make("Body", {0, 1.6f, 0});
    // The body is added before any collider exists, so its shape has to take in the child's
    // collider when that appears later.
    auto* rb = AddBody(body);
    auto* child = Make("Foot", {0, 0.6f, 0}, 0, body->transform());
    auto* foot = AddBox(child, {1, 0.2f, 1});
    Steps(150);
    // The foot is 0.2 high and rests with its centre at 0.1; the body keeps its distance of 1
    // above it, which makes 1.1.
    EXPECT_NEAR(body->transform()->position().y, 1.1f, 0.03f);
    EXPECT_EQ(foot->attachedRigidbody(), rb);
    EXPECT_NEAR(child->transform()->position().y, 0.1f, 0.03f);
}

TEST_F(Bodies, TeleportingASleepingBodyWakesIt) {
    Floor();
    auto* box = Make("Box", {0, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    box->transform()->set_position({5, 3, 0});
    Steps(10);
    // Ten steps are far too few to land from height 3 and fall asleep again, so being awake here
    // means that the move woke the body.
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(box->transform()->position().y, 3.f);
    EXPECT_NEAR(box->transform()->position().x, 5.f, 1e-3f);
}

TEST_F(Bodies, StaticTriangleMeshCarriesAConvexHullBody) {
    auto* ground = Make("Ground", {0, 0, 0});
    auto* mesh = ground->AddComponent<MeshCollider>();
    // Two triangles form a 20 by 20 square at height 0, both wound so that their normals point up.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    auto* rock = Make("Rock", {0, 1, 0});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->set_convex(true);
    // The eight corners of a unit cube with no triangle list: a convex hull is defined by its
    // points alone.
    hull->SetMesh({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f},
                   {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}},
                  {});
    AddBody(rock);
    Steps(150);
    EXPECT_NEAR(rock->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, MovingAStaticColliderAwayWakesWhatRestedOnIt) {
    auto* floor = Floor();
    auto* box = Make("Box", {0, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    floor->transform()->set_position({0, -10, 0});
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping());
    // Ten steps of free fall from 0.5 end near 0.28, so the box has to wake almost at once to get
    // below 0.3.
    EXPECT_LT(box->transform()->position().y, 0.3f);
}

TEST_F(Bodies, ADynamicBodyWithOnlyATriggerFallsAndItsTriggerFollows) {
    auto* wall = Make("Marker", {0, -2, 0});
    AddBox(wall, {4, 0.2f, 4});
    std::vector<std::string> j;
    auto* probe = Make("Probe", {0, 0, 0});
    // A trigger is no solid shape, so nothing can stop this body. The sphere touches the plate
    // from a centre height of about -1.6 down to -2.4, and the test runs until it is below -2.5,
    // so the exit must have come too.
    AddSphere(probe, 0.3f, true);
    AddBody(probe);
    Record(probe, j);
    Steps(40);  // 0.8 s: about 3 m down, through the marker plate
    EXPECT_LT(probe->transform()->position().y, -2.5f);
    EXPECT_EQ(Count(j, "Probe.enter:Marker"), 1);
    EXPECT_EQ(Count(j, "Probe.exit:Marker"), 1);
}
