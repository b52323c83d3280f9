/*
 * These tests pin down which trigger and collision events are sent, how often and in what order.
 * Recorders on the objects write each event they receive as a line of text into one shared
 * journal, and the tests count lines or compare their positions. The basic rhythm is one enter in
 * the step where an overlap begins, one stay in each later step while it lasts, and one exit when
 * it ends. Many tests change the scene from inside a handler or between steps, and the exact
 * counts show that a pair neither loses its exit nor gets a second one.
 */
#include "PhysicsFixture.h"

#include "engine/core/World.h"

using namespace engine;

class Events : public PhysicsTest {
protected:
    // Lines read receiver, event, other object, as in Trigger.enter:Ball. Trigger events are
    // enter, stay and exit; solid contacts are hit and part. Recorders from all objects share it,
    // so the order across objects can be compared too.
    std::vector<std::string> j;

    // A dynamic ball with gravity off, moved by velocity through a static trigger box at the origin.
    GameObject* Trigger(const std::string& name = "Trigger", const Vector3& pos = {0, 0, 0}, int layer = 0) {
        auto* t = Make(name, pos, layer);
        AddBox(t, {2, 2, 2}, true);
        Record(t, j);
        return t;
    }
    // With zero velocity the ball floats where it is put, which keeps it inside a trigger for as
    // many steps as a test wants and makes the stay counts exact.
    GameObject* Ball(const Vector3& pos, const Vector3& velocity, int layer = 0) {
        auto* b = Make("Ball", pos, layer);
        AddSphere(b, 0.25f);
        auto* rb = AddBody(b);
        rb->set_useGravity(false);
        rb->set_velocity(velocity);
        Record(b, j);
        return b;
    }
};

TEST_F(Events, TriggerReportsEnterStayWhileInsideAndExitOnce) {
    Trigger();
    Ball({-3, 0, 0}, {5, 0, 0});  // 0.1 per step: about 25 steps inside
    // The centres overlap from x -1.25 to 1.25, the trigger's half width of 1 plus the radius of
    // 0.25. At 0.1 per step the ball arrives after about 18 steps and has left after about 43.
    Steps(80);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Ball.enter:Trigger"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    EXPECT_EQ(Count(j, "Ball.exit:Trigger"), 1);
    int stays = Count(j, "Trigger.stay:Ball");
    EXPECT_GE(stays, 20);
    EXPECT_LE(stays, 30);
    EXPECT_LT(IndexOf(j, "Trigger.enter:Ball"), IndexOf(j, "Trigger.stay:Ball"));
    // The reverse search gives the index of the last stay plus one, so this says that the last
    // stay comes before the exit.
    EXPECT_LT(j.rend() - std::find(j.rbegin(), j.rend(), "Trigger.stay:Ball"), IndexOf(j, "Trigger.exit:Ball") + 1);
}

TEST_F(Events, SleepingBodyInsideATriggerKeepsReportingStay) {
    Floor();
    auto* t = Make("Trigger", {0, 0.5f, 0});
    AddBox(t, {3, 1, 3}, true);
    Record(t, j);
    auto* box = Make("Box", {0, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    // Drops what was recorded while the box settled, so that the five steps below must give
    // exactly five stays from a body that is asleep.
    j.clear();
    Steps(5);
    EXPECT_EQ(Count(j, "Trigger.stay:Box"), 5);
}

TEST_F(Events, MovingKinematicTriggerFindsASleepingBody) {
    Floor();
    auto* box = Make("Box", {5, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    auto* rb = AddBody(box);
    auto* sweeper = Make("Sweeper", {0, 0.5f, 0});
    AddBox(sweeper, {1, 1, 1}, true);
    AddBody(sweeper, true);
    Record(sweeper, j);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    ASSERT_EQ(Count(j, "Sweeper.enter:Box"), 0);
    // The sweeper goes from x 0 to 9.9 in steps of 0.1, right through the box at 5. Both are 1
    // wide, so they overlap from about 4 to 6, around 20 steps.
    for (int i = 0; i < 100; ++i) {
        sweeper->transform()->set_position({i * 0.1f, 0.5f, 0});
        Steps(1);
    }
    EXPECT_EQ(Count(j, "Sweeper.enter:Box"), 1);
    EXPECT_EQ(Count(j, "Sweeper.exit:Box"), 1);
    EXPECT_GT(Count(j, "Sweeper.stay:Box"), 5);
    EXPECT_TRUE(rb->IsSleeping());  // triggers do not push or wake
}

TEST_F(Events, TwoKinematicTriggersMovedIntoEachOtherReport) {
    auto* a = Make("CoreA", {0, 0, 0});
    AddSphere(a, 1, true);
    AddBody(a, true);
    Record(a, j);
    auto* b = Make("CoreB", {5, 0, 0});
    AddSphere(b, 1, true);
    AddBody(b, true);
    Record(b, j);
    Steps(3);
    EXPECT_TRUE(j.empty());
    // The radii add up to 2, so a distance of 5 is apart and 1.5 overlaps. No dynamic body is
    // involved; moving the transform alone has to be enough for the next step to find the pair.
    b->transform()->set_position({1.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(j, "CoreA.enter:CoreB"), 1);
    EXPECT_EQ(Count(j, "CoreB.enter:CoreA"), 1);
    Steps(2);
    // The step that reported the enter sent no stay, so the two steps after it give exactly two.
    EXPECT_EQ(Count(j, "CoreA.stay:CoreB"), 2);
    b->transform()->set_position({5, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(j, "CoreA.exit:CoreB"), 1);
}

TEST_F(Events, KinematicTriggerMeetsStaticColliders) {
    auto* wall = Make("Wall", {3, 0, 0});
    AddBox(wall, {1, 4, 4});
    auto* probe = Make("Probe", {0, 0, 0});
    AddSphere(probe, 0.5f, true);
    AddBody(probe, true);
    Record(probe, j);
    Steps(1);
    // The wall's near face is at 2.5, so the probe's centre ends up inside the wall.
    probe->transform()->set_position({2.8f, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(j, "Probe.enter:Wall"), 1);
}

TEST_F(Events, StaticCollidersAndKinematicSolidsDoNotMeet) {
    auto* wall = Make("Wall", {0, 0, 0});
    AddBox(wall, {2, 2, 2});
    Record(wall, j);
    auto* other = Make("Other", {0.5f, 0, 0});
    AddBox(other, {2, 2, 2});
    Record(other, j);
    auto* k = Make("K", {-0.5f, 0, 0});
    AddBox(k, {2, 2, 2});
    AddBody(k, true);
    Record(k, j);
    Steps(5);
    // All three boxes overlap deeply, yet none is dynamic and none is a trigger, so there is
    // nothing to report.
    EXPECT_TRUE(j.empty());
}

TEST_F(Events, HandlerThatChangesTheLayerGetsOneEnterAndOneExit) {
    int outside = Layer(8, "Outside");
    Physics::IgnoreLayerCollision(0, outside);
    auto* t = Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});  // rests inside
    // The layer changes while the enter is still being delivered. Both sides must hear the enter
    // before the exit, and no stay may slip in between.
    t->GetComponent<Recorder>()->onEnter = [&](Collider* other) { other->gameObject()->set_layer(outside); };
    Steps(20);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.stay:Ball"), 0);
    EXPECT_EQ(Count(j, "Ball.enter:Trigger"), 1);
    EXPECT_EQ(Count(j, "Ball.exit:Trigger"), 1);
    EXPECT_LT(IndexOf(j, "Ball.enter:Trigger"), IndexOf(j, "Ball.exit:Trigger"));
    // Back on a meeting layer: a new stay inside begins.
    ball->set_layer(0);
    // Cleared before the next step, or the handler would send the ball back to the outside layer
    // as soon as it entered again.
    t->GetComponent<Recorder>()->onEnter = nullptr;
    Steps(1);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 2);
}

TEST_F(Events, HandlerThatDeactivatesTheOtherObjectGetsOneEnterAndOneExit) {
    auto* t = Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});
    // The pair ends in the middle of its own delivery, and the active side still gets its exit.
    t->GetComponent<Recorder>()->onEnter = [&](Collider* other) { other->gameObject()->SetActive(false); };
    Steps(20);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.stay:Ball"), 0);
    // The deactivated side may have heard the enter first; once inactive it hears nothing.
    EXPECT_LE(Count(j, "Ball.enter:Trigger"), 1);
    EXPECT_EQ(Count(j, "Ball.stay:Trigger"), 0);
    EXPECT_EQ(Count(j, "Ball.exit:Trigger"), 0);
    t->GetComponent<Recorder>()->onEnter = nullptr;
    ball->SetActive(true);
    // Being active again counts as a new overlap: the trigger hears a second enter although the
    // ball never moved.
    Steps(1);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 2);
}

TEST_F(Events, HandlerThatDeactivatesItselfGetsOneExit) {
    auto* t = Trigger();
    Ball({0, 0, 0}, {0, 0, 0});
    // Here the receiver switches itself off. The ball stays active, so it is still owed its enter
    // and its exit, even though its partner is already inactive.
    t->GetComponent<Recorder>()->onEnter = [&](Collider*) { t->SetActive(false); };
    Steps(5);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Ball.enter:Trigger"), 1);
    EXPECT_EQ(Count(j, "Ball.exit:Trigger"), 1);
    EXPECT_EQ(Count(j, "Ball.stay:Trigger"), 0);
}

TEST_F(Events, HandlerThatDestroysTheOtherObjectImmediately) {
    auto* t = Trigger();
    Ball({0, 0, 0}, {0, 0, 0});
    auto* second = Make("Second", {0.5f, 0, 0});
    AddSphere(second, 0.25f);
    AddBody(second)->set_useGravity(false);
    t->GetComponent<Recorder>()->onEnter = [&](Collider* other) {
        // Only the ball is destroyed, at once and during delivery. The pair with Second has to
        // come through that: one enter in the first step and a stay in each of the other four.
        if (other->gameObject()->name() == "Ball") GameObject::DestroyImmediate(other->gameObject());
    };
    Steps(5);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.enter:Second"), 1);
    EXPECT_EQ(Count(j, "Trigger.stay:Second"), 4);
}

TEST_F(Events, DeferredDestroyEndsThePairAtTheEndOfTheFrame) {
    auto* t = Trigger();
    Ball({0, 0, 0}, {0, 0, 0});
    t->GetComponent<Recorder>()->onEnter = [&](Collider* other) { GameObject::Destroy(other->gameObject()); };
    Steps(1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 0);
    // Steps alone does not carry out deferred destroys, so the end of the frame is played by hand.
    // Up to this call the ball still exists and its pair is still open.
    engine::World::ProcessDestroys();
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    Steps(3);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
}

TEST_F(Events, DisablingAColliderEndsItsPairs) {
    auto* t = Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});
    Steps(2);
    ball->GetComponent<SphereCollider>()->set_enabled(false);
    // No step has run since the collider was disabled: the exit is sent from within set_enabled.
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    Steps(2);
    // The one stay comes from the second step before the change. The two steps after it add none.
    EXPECT_EQ(Count(j, "Trigger.stay:Ball"), 1);
    ball->GetComponent<SphereCollider>()->set_enabled(true);
    Steps(1);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 2);
    (void)t;
}

TEST_F(Events, LayerChangeWhileOverlappingRefiltersThePairAtOnce) {
    int outside = Layer(8, "Outside");
    Physics::IgnoreLayerCollision(0, outside);
    Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});
    Steps(3);
    // The first of the three steps brings the enter, the other two a stay each.
    ASSERT_EQ(Count(j, "Trigger.stay:Ball"), 2);
    ball->set_layer(outside);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);  // before any further step
    Steps(3);
    EXPECT_EQ(Count(j, "Trigger.stay:Ball"), 2);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
}

TEST_F(Events, MatrixChangeRefiltersExistingPairs) {
    int other = Layer(8, "Other");
    Trigger();
    Ball({0, 0, 0}, {0, 0, 0}, other);
    Steps(2);
    ASSERT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    // The ball keeps its layer and only the rule between the layers changes, so pairs that already
    // exist have to be checked against the matrix again.
    Physics::IgnoreLayerCollision(0, other);
    Steps(2);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.stay:Ball"), 1);
}

TEST_F(Events, ChildColliderEventsReachTheBodyObjectToo) {
    Trigger();
    auto* body = Make("Body", {0, 0, 0});
    AddBody(body)->set_useGravity(false);
    Record(body, j);
    auto* arm = Make("Arm", {0.5f, 0, 0}, 0, body->transform());
    AddBox(arm, {0.5f, 0.5f, 0.5f});
    Record(arm, j);
    Steps(1);
    EXPECT_EQ(Count(j, "Arm.enter:Trigger"), 1);
    // The arm has the collider and the body has the Rigidbody, and both receive the event. The
    // trigger, looking the other way, is told about the arm, the object that holds the collider.
    EXPECT_EQ(Count(j, "Body.enter:Trigger"), 1);
    EXPECT_EQ(Count(j, "Trigger.enter:Arm"), 1);
}

TEST_F(Events, SwitchingABodyKinematicInsideATriggerKeepsThePair) {
    // Movers switch between kinematic triggers and solid bodies while inside a vorl's trigger.
    auto* t = Trigger();
    auto* mover = Make("Mover", {0, 0, 0});
    auto* col = AddBox(mover, {0.5f, 0.5f, 0.5f}, true);
    auto* rb = AddBody(mover, true);
    Record(mover, j);
    // The handler turns the mover from a kinematic trigger into a solid dynamic body while its
    // enter is being delivered. That must not read as leaving and coming back: the four later
    // steps bring stays only.
    t->GetComponent<Recorder>()->onEnter = [&](Collider*) {
        rb->set_isKinematic(false);
        rb->set_useGravity(false);
        col->set_isTrigger(false);
    };
    Steps(5);
    EXPECT_EQ(Count(j, "Trigger.enter:Mover"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:Mover"), 0);
    EXPECT_EQ(Count(j, "Trigger.stay:Mover"), 4);
}

TEST_F(Events, CollisionEnterAndExitWithContactNormals) {
    Floor();
    auto* floor = GameObject::Find("Floor");
    Record(floor, j);
    auto* ball = Make("Ball", {0, 1, 0});
    AddSphere(ball, 0.5f);
    AddBody(ball);
    auto* rec = Record(ball, j);
    // The ball starts with its lowest point at 0.5 and falls that far, landing at about 3 m/s. The
    // 60 steps, 1.2 s, leave time for it to land and settle.
    Steps(60);
    EXPECT_EQ(Count(j, "Ball.hit:Floor"), 1);
    EXPECT_EQ(Count(j, "Floor.hit:Ball"), 1);
    ASSERT_FALSE(rec->collisions.empty());
    const Collision& c = rec->collisions[0];
    EXPECT_EQ(c.gameObject, floor);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.f, 1e-3f);  // from the floor towards the ball
    EXPECT_LT(c.relativeVelocity.y, -1.f);              // the ball was falling onto it
    floor->SetActive(false);
    // Deactivating the floor ends the contact at once, without a step.
    EXPECT_EQ(Count(j, "Ball.part:Floor"), 1);
}

TEST_F(Events, DestroyingABodyWithChildCollidersInsideATrigger) {
    Trigger();
    auto* body = Make("Body", {0, 0, 0});
    AddBody(body)->set_useGravity(false);
    auto* a = Make("A", {0.3f, 0, 0}, 0, body->transform());
    AddBox(a, {0.2f, 0.2f, 0.2f});
    auto* b = Make("B", {-0.3f, 0, 0}, 0, body->transform());
    AddBox(b, {0.2f, 0.2f, 0.2f});
    Steps(2);
    ASSERT_EQ(Count(j, "Trigger.enter:A"), 1);
    ASSERT_EQ(Count(j, "Trigger.enter:B"), 1);
    GameObject::DestroyImmediate(body);
    // Both colliders belong to one body, yet each has its own pair with the trigger, and each pair
    // must be closed inside DestroyImmediate.
    EXPECT_EQ(Count(j, "Trigger.exit:A"), 1);
    EXPECT_EQ(Count(j, "Trigger.exit:B"), 1);
    Steps(2);
    EXPECT_EQ(Count(j, "Trigger.stay:A"), 1);
    // Guards against entries left behind: the trigger still exists, but nothing may be paired with
    // it.
    EXPECT_EQ(Physics::stats().contactPairs, 0);
}

TEST_F(Events, DisablingOneChildOfACompoundEndsOnlyItsPair) {
    Trigger();
    auto* body = Make("Body", {0, 0, 0});
    AddBody(body)->set_useGravity(false);
    auto* a = Make("A", {0.3f, 0, 0}, 0, body->transform());
    AddBox(a, {0.2f, 0.2f, 0.2f});
    auto* b = Make("B", {-0.3f, 0, 0}, 0, body->transform());
    auto* bBox = AddBox(b, {0.2f, 0.2f, 0.2f});
    Steps(2);
    bBox->set_enabled(false);
    EXPECT_EQ(Count(j, "Trigger.exit:B"), 1);
    Steps(3);  // the body's shape is rebuilt without B; A's pair goes on
    EXPECT_EQ(Count(j, "Trigger.exit:A"), 0);
    EXPECT_EQ(Count(j, "Trigger.enter:A"), 1);
    // One stay from before the change and three after it. If rebuilding the body's shape had
    // dropped A's pair, there would be a second enter and fewer stays.
    EXPECT_EQ(Count(j, "Trigger.stay:A"), 4);
    EXPECT_EQ(Count(j, "Trigger.stay:B"), 1);
}

TEST_F(Events, RemovingTheBodyLeavesAStaticColliderThatNoLongerMeetsTheTrigger) {
    Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});
    Steps(2);
    GameObject::DestroyImmediate(ball->GetComponent<Rigidbody>());
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 0);  // decided by the next step
    // Without its Rigidbody the ball is a static solid collider, and a static trigger does not
    // meet those. The step finds that the pair no longer qualifies and sends the exit in place of
    // a stay.
    Steps(1);
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    Steps(2);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.stay:Ball"), 1);
}

TEST_F(Events, HandlersMayMoveObjectsAndAddColliders) {
    auto* t = Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});
    GameObject* added = nullptr;
    t->GetComponent<Recorder>()->onEnter = [&](Collider* other) {
        // The sphere added below causes an enter of its own, which comes back to this handler.
        // Without the check each new sphere would add another.
        if (other->gameObject() != ball) return;
        ball->transform()->set_position({10, 0, 0});  // thrown out
        added = Make("Added", {0, 0.5f, 0});
        AddSphere(added, 0.25f);
        AddBody(added)->set_useGravity(false);
    };
    Steps(3);
    EXPECT_EQ(Count(j, "Trigger.enter:Ball"), 1);
    // The ball was moved away during its own enter, so the exit has to come from a later step that
    // finds it at x 10.
    EXPECT_EQ(Count(j, "Trigger.exit:Ball"), 1);
    EXPECT_EQ(Count(j, "Trigger.enter:Added"), 1);
    EXPECT_NEAR(ball->transform()->position().x, 10.f, 1e-4f);
}

TEST_F(Events, ReparentingAColliderUnderABodyMakesItPartOfTheBody) {
    Floor();
    auto* body = Make("Body", {0, 3, 0});
    AddBox(body, {1, 1, 1});
    AddBody(body);
    auto* loose = Make("Loose", {3, 3, 0});
    auto* box = AddBox(loose, {1, 1, 1});
    Steps(1);
    // On its own the box is a static collider with no body, so it hangs in the air until it is
    // given a parent.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    loose->transform()->SetParent(body->transform());
    // 1.2 s is enough to fall from 3 to the floor. The two boxes are level with each other, so
    // both end near 0.5.
    Steps(60);
    EXPECT_EQ(box->attachedRigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_LT(loose->transform()->position().y, 1.f);  // fell with the body
}

TEST_F(Events, TagsWrittenAtRunTimeAreSeenByHandlers) {
    auto* t = Trigger();
    auto* ball = Ball({0, 0, 0}, {0, 0, 0});
    int tagged = 0;
    // CompareTag gives a bool, so each stay adds 1 or 0. Two stays come before the tag is set and
    // add nothing; the three after it make the total of 3.
    t->GetComponent<Recorder>()->onStay = [&](Collider* other) { tagged += other->CompareTag("FallingObject"); };
    Steps(3);
    ball->set_tag("FallingObject");
    Steps(3);
    EXPECT_EQ(tagged, 3);
}

TEST_F(Events, GrowingATriggerByScaleReachesNewObjectsAndKeepsThoseInside) {
    // Vorls grow by scaling their trigger objects.
    auto* vorl = Make("Vorl", {0, 0, 0});
    AddBody(vorl, true);
    // The scaled object sits between the body and the collider, so the new size has to reach the
    // sphere through a parent's transform rather than through the collider itself.
    auto* sized = Make("Sized", {0, 0, 0}, 0, vorl->transform());
    auto* swallow = Make("Swallow", {0, 0, 0}, 0, sized->transform());
    AddSphere(swallow, 0.5f, true);
    Record(swallow, j);
    auto* inner = Ball({0.2f, 0, 0}, {0, 0, 0});
    // Renaming after the recorder was attached works, because the name is read when an event is
    // written.
    inner->set_name("Inner");
    auto* outer = Ball({2.5f, 0, 0}, {0, 0, 0});
    outer->set_name("Outer");
    Steps(2);
    ASSERT_EQ(Count(j, "Swallow.enter:Inner"), 1);
    for (int i = 1; i <= 10; ++i) {
        // The radius is 0.5 times the scale. Step 6 gives scale 4 and radius 2, step 8 gives scale
        // 5 and radius 2.5. Step 7 gives exactly 2.25, the near side of the outer ball, and is
        // left unchecked because a bare touch could go either way.
        sized->transform()->set_localScale(Vector3(1 + 0.5f * i));
        Steps(1);
        if (i == 6) {
            EXPECT_EQ(Count(j, "Swallow.enter:Outer"), 0) << "radius 2 is short of the ball's side at 2.25";
        }
        if (i == 8) {
            EXPECT_EQ(Count(j, "Swallow.enter:Outer"), 1) << "radius 2.5 covers it, in the step of the change";
        }
    }
    EXPECT_EQ(Count(j, "Swallow.enter:Inner"), 1);
    EXPECT_EQ(Count(j, "Swallow.exit:Inner"), 0);
    // One stay from the second step before the growth and one for each of the ten changes, so no
    // resize interrupted the pair.
    EXPECT_EQ(Count(j, "Swallow.stay:Inner"), 11);
    EXPECT_EQ(Count(j, "Swallow.enter:Outer"), 1);
}

TEST_F(Events, ObjectsGoWhateverTheOrderOfTheirComponents) {
    // Body before collider and collider before body, destroyed at the end of the frame or at once,
    // alone or inside a trigger.
    Trigger();
    // Two orders times two ways of destroying make four rounds, which is where the counts of 4
    // below come from.
    for (int order = 0; order < 2; ++order)
        for (int immediate = 0; immediate < 2; ++immediate) {
            auto* g = Make("Thing", {0, 0, 0});
            if (order == 0) {
                AddBody(g)->set_useGravity(false);
                AddBox(g, {0.5f, 0.5f, 0.5f});
            } else {
                AddBox(g, {0.5f, 0.5f, 0.5f});
                AddBody(g)->set_useGravity(false);
            }
            // The child adds a second collider to the same body, so each round has two pairs to
            // close.
            auto* child = Make("Child", {0.2f, 0, 0}, 0, g->transform());
            AddSphere(child, 0.1f);
            Steps(2);
            if (immediate) {
                GameObject::DestroyImmediate(g);
            } else {
                GameObject::Destroy(g);
                engine::World::ProcessDestroys();
            }
            // Runs once more after the objects are gone, so that anything still holding on to them
            // would show up here or in the counts.
            Steps(1);
        }
    EXPECT_EQ(Count(j, "Trigger.enter:Thing"), 4);
    EXPECT_EQ(Count(j, "Trigger.exit:Thing"), 4);
    EXPECT_EQ(Count(j, "Trigger.exit:Child"), 4);
    EXPECT_EQ(Physics::stats().contactPairs, 0);
    // What is left is the trigger itself; each Thing has taken its collision object with it.
    EXPECT_EQ(Physics::stats().collisionObjects, 1);
}

TEST_F(Events, CollisionExitWhenABodyLeavesTheGround) {
    Floor();
    auto* ball = Make("Ball", {0, 0.5f, 0});
    AddSphere(ball, 0.5f);
    auto* rb = AddBody(ball);
    Record(ball, j);
    Steps(5);
    ASSERT_EQ(Count(j, "Ball.hit:Floor"), 1);
    rb->set_velocity({0, 8, 0});
    // At 8 m/s upwards the ball is more than a metre up after 0.2 s, well clear of the floor.
    Steps(10);
    EXPECT_EQ(Count(j, "Ball.part:Floor"), 1);
    // The whole flight takes 2 * 8 / 9.8, about 1.6 s or 82 steps, so 110 steps in all see it land
    // again.
    Steps(100);  // back down
    EXPECT_EQ(Count(j, "Ball.hit:Floor"), 2);
}

TEST_F(Events, BoxTriggersMeetBoxesWithinTheContactDistanceWhateverTheirTurn) {
    // A kinematic box trigger (1 x 1 x 1) beside a static slab (4 x 1 x 4, top at y 0.5);
    // faces count as touching closer than 0.02, corners are rounded by the shapes' margins.
    struct Case {
        Vector3 at;
        Vector3 turn;
        bool meets;
    };
    // The probe's half size is 0.5 and the slab's top is at 0.5, so a height of 1.01 leaves a gap
    // of 0.01 and 1.03 one of 0.03. A turn of 45 degrees puts an edge 0.70711 from the probe's
    // centre, which is where the last two positions come from. In the edge to edge case the gap is
    // 0.015 on each of two axes, about 0.021 along the diagonal.
    const std::vector<Case> cases = {
        {{0, 1.01f, 0}, {0, 0, 0}, true},              // resting on the top, just above it
        {{0, 1.03f, 0}, {0, 0, 0}, false},             // a little higher
        {{0.7f, 1.01f, -0.5f}, {0, 45, 0}, true},      // turned on the top
        {{0.7f, 1.04f, -0.5f}, {0, 45, 0}, false},
        {{3.2f, 0, 0}, {20, 30, 0}, false},            // beside the side, well apart
        {{1.9f, 0.6f, 1.9f}, {35, 40, 10}, true},      // sunk into a corner
        {{2.515f, 1.015f, 0}, {0, 0, 0}, false},       // edge to edge: the rounded edges stay apart
        {{2.51f, 0, 0}, {0, 0, 0}, true},              // against the side face
        // An edge turned towards the side: the rounding leaves it only a sliver.
        {{2.f + 0.70711f + 0.001f, 0, 0}, {0, 45, 0}, true},
        {{2.f + 0.70711f + 0.01f, 0, 0}, {0, 45, 0}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The cases stand 40 apart along z and each slab is 4 deep, so no probe can reach another
        // case's slab and all of them share one step.
        const Vector3 base(0, 0, 40.f * static_cast<float>(i));
        auto* slab = Make("Slab" + std::to_string(i), base);
        AddBox(slab, {4, 1, 4});
        auto* probe = Make("Probe" + std::to_string(i), base + cases[i].at);
        // The turn is set before the collider and the body are added, so the probe is never in the
        // world unturned.
        probe->transform()->set_rotation(Quat::Euler(cases[i].turn.x, cases[i].turn.y, cases[i].turn.z));
        AddBox(probe, {1, 1, 1}, true);
        AddBody(probe, true);
        Record(probe, j);
    }
    Steps(1);
    // Only one step has run, so a pair that meets has exactly one enter, and a pair that does not
    // has none.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(Count(j, "Probe" + std::to_string(i) + ".enter:Slab" + std::to_string(i)), cases[i].meets ? 1 : 0)
            << "case " << i;
}
