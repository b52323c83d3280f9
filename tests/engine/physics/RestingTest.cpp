// Resting bodies: built asleep, out of Bullet's step while nothing can move them, and the
// same body as soon as a trigger, an awake body, a query or a call reaches them.
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;

class Resting : public PhysicsTest {
protected:
    // A box resting on the floor, put to rest before it is built.
    static Rigidbody* RestingBox(const std::string& name, const Vector3& at) {
        auto* g = Make(name, at + Vector3(0, 0.5f, 0));
        AddBox(g, {1, 1, 1});
        auto* rb = AddBody(g);
        rb->Sleep();
        return rb;
    }
};

TEST_F(Resting, BodyPutToRestBeforeItIsBuiltComesAsleepAndLeavesTheStep) {
    Floor();
    Rigidbody* rb = RestingBox("Box", {0, 0, 0});
    auto* awake = AddBody(Make("Awake", {5, 0.5f, 0}));
    AddBox(awake->gameObject(), {1, 1, 1});
    Steps(1);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FALSE(awake->IsSleeping());
    EXPECT_EQ(Physics::stats().restingBodies, 1);
    EXPECT_EQ(Physics::stats().collisionObjects, 3);  // resting bodies still count
    Steps(200);
    EXPECT_EQ(Physics::stats().restingBodies, 2);  // the other one settled and left too
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 1e-4f);
}

TEST_F(Resting, TriggerReachingARestingBodyReportsItEveryStepAndItStaysPut) {
    Floor();
    Rigidbody* rb = RestingBox("Box", {0, 0, 0});
    std::vector<std::string> journal;
    auto* t = Make("Trigger", {6, 1.6f, 0});  // above the floor
    AddSphere(t, 1.f, true);
    AddBody(t, true);
    t->AddComponent<Recorder>()->journal = &journal;
    Steps(5);
    ASSERT_EQ(Physics::stats().restingBodies, 1);
    EXPECT_TRUE(journal.empty());
    t->transform()->set_position({0.8f, 1.6f, 0});
    Steps(3);
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], "Trigger.enter:Box");
    EXPECT_EQ(journal[1], "Trigger.stay:Box");
    EXPECT_TRUE(rb->IsSleeping());
    t->transform()->set_position({6, 1.6f, 0});
    Steps(1);
    EXPECT_EQ(journal.back(), "Trigger.exit:Box");
    Steps(40);
    EXPECT_EQ(Physics::stats().restingBodies, 1);  // back out once nothing reaches it
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 1e-4f);
}

TEST_F(Resting, AwakeBodyFallingOnARestingOneMovesIt) {
    Floor();
    Rigidbody* below = RestingBox("Below", {0, 0, 0});
    auto* above = Make("Above", {0.3f, 3.f, 0});
    AddBox(above, {1, 1, 1});
    AddBody(above);
    Steps(2);
    ASSERT_EQ(Physics::stats().restingBodies, 1);
    Steps(150);
    // Hit off-centre, the lower box was pushed: it took part in the step again.
    EXPECT_GT(glm::length(below->transform()->position() - Vector3(0, 0.5f, 0)), 1e-3f);
}

TEST_F(Resting, QueriesAndCallsReachRestingBodies) {
    Floor();
    Rigidbody* rb = RestingBox("Box", {0, 0, 0});
    Steps(2);
    ASSERT_EQ(Physics::stats().restingBodies, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), rb->gameObject());
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 0.2f).size(), 1u);
    Steps(30);
    ASSERT_EQ(Physics::stats().restingBodies, 1);
    rb->set_velocity({0, 5, 0});
    Steps(10);
    EXPECT_GT(rb->transform()->position().y, 1.f);
}

TEST_F(Resting, TurningTheirGroundWithThemKeepsThemAtRest) {
    auto* root = Make("Root", {0, 0, 0});
    auto* floor = Floor();
    floor->transform()->SetParent(root->transform());
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 4; ++i) {
        Rigidbody* rb = RestingBox("Box" + std::to_string(i), {3.f * static_cast<float>(i) - 4.f, 0, 2});
        rb->transform()->SetParent(root->transform());
        boxes.push_back(rb);
    }
    Steps(2);
    ASSERT_EQ(Physics::stats().restingBodies, 4);
    root->transform()->set_rotation(Quat::Euler(0, 90, 0));
    for (Rigidbody* rb : boxes) rb->Sleep();
    Steps(1);
    EXPECT_EQ(Physics::stats().restingBodies, 4);
    EXPECT_EQ(Physics::stats().activeBodies, 0);
    Steps(60);
    for (Rigidbody* rb : boxes) EXPECT_NEAR(rb->transform()->position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(boxes[0]->transform()->position().x, 2.f, 1e-4f);
    EXPECT_NEAR(boxes[0]->transform()->position().z, 4.f, 1e-4f);
}

TEST_F(Resting, APileRestsAsAWholeAndComesBackAsAWhole) {
    Floor();
    std::vector<std::string> journal;
    Rigidbody* below = RestingBox("Below", {0, 0, 0});
    auto* top = Make("Top", {0, 1.5f, 0});
    AddBox(top, {1, 1, 1});
    Rigidbody* above = AddBody(top);
    Recorder* recorder = Record(below->gameObject(), journal);
    Steps(300);
    ASSERT_TRUE(above->IsSleeping());
    // Two bodies touching each other and the floor only: both leave the step.
    EXPECT_EQ(Physics::stats().restingBodies, 2);
    const size_t before = journal.size();
    EXPECT_EQ(Count(journal, "Below.hit:Top"), 1);

    // A trigger reaching the top box only brings the pile back: the box below keeps
    // touching it, without a new hit or a parting.
    auto* t = Make("Trigger", {0, 2.6f, 0});
    AddSphere(t, 0.7f, true);
    AddBody(t, true);
    Steps(2);
    EXPECT_EQ(Physics::stats().restingBodies, 0);
    EXPECT_EQ(journal.size(), before);
    t->transform()->set_position({9, 2.6f, 0});
    Steps(60);
    EXPECT_EQ(Physics::stats().restingBodies, 2);
    EXPECT_EQ(journal.size(), before);

    // A body falling on the top box moves the pile again.
    auto* drop = Make("Drop", {0.3f, 4.f, 0});
    AddBox(drop, {1, 1, 1});
    AddBody(drop);
    Steps(40);
    EXPECT_EQ(Physics::stats().restingBodies, 0);
    EXPECT_GT(Count(journal, "Below.hit:Top") + Count(journal, "Below.hit:Drop"), 0);
    recorder->journal = nullptr;  // the journal goes before the scene does
}

TEST_F(Resting, WhatRestedOnABodyWakesAndFallsWhenTheBodyGoes) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> remove;
    } cases[] = {
        {"collider switched off", [](GameObject* g) { g->GetComponent<Collider>()->set_enabled(false); }},
        {"collider destroyed", [](GameObject* g) { GameObject::DestroyImmediate(g->GetComponent<Collider>()); }},
        {"object switched off", [](GameObject* g) { g->SetActive(false); }},
        {"object destroyed", [](GameObject* g) { GameObject::DestroyImmediate(g); }},
    };
    Floor();
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody* below = RestingBox("Below", {x, 0, 0});
        auto* top = Make("Top", {x, 1.5f, 0});
        AddBox(top, {1, 1, 1});
        Rigidbody* above = AddBody(top);
        x += 5;
        Steps(300);
        ASSERT_TRUE(above->IsSleeping()) << c.name;
        c.remove(below->gameObject());
        Steps(40);
        EXPECT_NEAR(top->transform()->position().y, 0.5f, 0.05f) << c.name << ": on the floor, not in the air";
    }
}
