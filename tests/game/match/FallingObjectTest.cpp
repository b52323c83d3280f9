// Swallowable objects: size from the score table, bot targets, falling-state listeners,
// registration with the running match and the battle-royale return.
#include "MatchFixture.h"
#include "engine/physics/Physics.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/MapFallback.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Keeps the behaviours it is given; never steps the physics world.
class StillManager : public BaseGameManager {
public:
    // Read when an object registers, which happens inside MakeObject, so a test must set it before
    // making the object.
    bool respawnable = false;
    void FixedUpdate() override {}
    // An object that is switched off and on registers again, so a behaviour already present is
    // reused rather than joined by a second one. The manager and the falling object are set before
    // the behaviour enters the set, so whoever walks the set finds it wired up.
    void RegisterFallingObject(FallingObject* fo) override {
        ++registered;
        FallingObjectBehaviour* fob = fo->GetComponent<FallingObjectBehaviour>();
        if (!fob) {
            if (respawnable) fob = fo->gameObject()->AddComponent<RespawnableFallingObject>();
            else fob = fo->gameObject()->AddComponent<DestroyableFallingObject>();
        }
        fob->SetGameManager(this);
        fob->SetFallingObject(fo);
        AddFallingObject(fob);
    }
    // Only counts the call; the behaviour is not taken out of the set here.
    void UnregisterFallingObject(FallingObject*) override { ++unregistered; }
    // Replaces the base handling, so a capture leaves nothing but the vorl's id, with -1 for an
    // object that no vorl took.
    void ProcessCapture(FallingObjectBehaviour*, int vorlId) override { captures.push_back(vorlId); }
    void ProcessKill(int, int) override {}
    void End() { _hasGameEnded = true; }
    int registered = 0, unregistered = 0;
    std::vector<int> captures;
};

// The batch stays open until the return, so position, child collider, points and sizes are all in
// place when the object registers. Callers can ask for its behaviour straight away. The one size
// serves both as the size required and as the size for bots.
FallingObject* MakeObject(const Vector3& at = Vector3(0), int points = 1, int size = 1) {
    engine::World::Batch batch;
    GameObject* g = GameObject::Create("Object");
    g->transform()->set_position(at);
    GameObject* part = GameObject::Create("Part", g->transform());
    part->AddComponent<engine::BoxCollider>();
    auto* fo = g->AddComponent<FallingObject>();
    fo->SetPoints(points);
    fo->SetSizeRequired(size);
    fo->SetBotSizeRequired(size);
    return fo;
}

// Keeps every call instead of the last value, so a repeated notification would show up.
struct Recorder : IFallingStateListener {
    std::vector<bool> calls;
    void OnFallingStateChanged(bool s) override { calls.push_back(s); }
};

}  // namespace

class FallingObjectTest : public MatchPhysicsTest {
protected:
    void SetUp() override {
        MatchPhysicsTest::SetUp();
        // Created before any object, so that the objects the tests make have a running match to
        // register with.
        manager = GameObject::Create("Manager")->AddComponent<StillManager>();
    }
    StillManager* manager = nullptr;
};

// Where the score table applies, it replaces the size set on the object: 5 points give 7, and 18
// points give 18 although the object was set to 2. With 20 or 0 points the object keeps its own 4
// or 6. Score5 is moved to 7 because a result of 5 could also have come from the points or from
// the object's own size.
TEST_F(FallingObjectTest, BeforeItsFirstFrameItTagsItsCollidersAndTakesTheScoreTable) {
    Tuning::Defaults().scoreConfig.UseScore = true;
    Tuning::Defaults().scoreConfig.Score5 = 7;
    struct Case {
        int points, sceneSize, expected;
    } cases[] = {{5, 5, 7}, {1, 3, 1}, {18, 2, 18}, {20, 4, 4}, {0, 6, 6}};
    std::vector<FallingObject*> made;
    for (const Case& c : cases) made.push_back(MakeObject(Vector3(0), c.points, c.sceneSize));
    // Sizes, tags and layers are settled as the objects start, so they are read only after a
    // frame.
    Frames(1);
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->SizeRequired(), cases[i].expected) << cases[i].points << " points";
        // The collider sits on this child while the FallingObject sits on the root, so the tag and
        // layer have to reach down the hierarchy.
        GameObject* part = made[i]->transform()->Find("Part")->gameObject();
        EXPECT_EQ(part->tag(), "FallingObject");
        EXPECT_EQ(part->layer(), engine::LayerMask::NameToLayer("OnGround"));
    }
}

// The level limit is inclusive: bot size 3 is a target at level 3 but not at level 2. Height rules
// out the small object at 3.0 even for level 20, while size 5 at the same height is accepted.
TEST_F(FallingObjectTest, BotsAimOnlyAtLowEnoughObjectsOfTheirLevel) {
    struct Case {
        int botSize;
        float height;
        int level;
        bool target;
    } cases[] = {
        {3, 3.0f, 20, false},  // small and high up: out of reach
        {3, 2.5f, 3, true},
        {5, 3.0f, 5, true},  // big objects count at any height
        {3, 0.f, 2, false},  // not yet
    };
    for (const Case& c : cases) {
        FallingObject* fo = MakeObject(Vector3(0, c.height, 0), 1, c.botSize);
        auto* fob = fo->GetComponent<FallingObjectBehaviour>();
        ASSERT_NE(fob, nullptr);
        EXPECT_EQ(fob->IsValidTarget(c.level), c.target) << c.botSize << " at " << c.height;
        // The same level is asked again, so for the objects that were targets only the disabling
        // can have changed the answer.
        fob->ForceDisableObject();
        EXPECT_FALSE(fob->IsValidTarget(c.level));
    }
}

TEST_F(FallingObjectTest, ListenersHearEachChangeOnceInOrder) {
    FallingObject* fo = MakeObject();
    fo->RaiseFallingStateChanged(true);  // nobody listens: nothing is stored
    EXPECT_FALSE(fo->IsFalling());
    Recorder a, b;
    std::vector<char> order;
    struct Tagged : IFallingStateListener {
        // Both instances write into one shared list, which shows the order between listeners;
        // separate recorders could not.
        Tagged(std::vector<char>* o, char i) : out(o), id(i) {}
        std::vector<char>* out;
        char id;
        void OnFallingStateChanged(bool) override { out->push_back(id); }
    } first(&order, 'a'), second(&order, 'b');
    fo->RegisterFallingStateListener(&a);
    fo->RegisterFallingStateListener(&first);
    fo->RegisterFallingStateListener(&second);
    fo->RaiseFallingStateChanged(true);
    // Repeats the current state, so nobody is told: the order list gains nothing between the first
    // "a, b" and the final "b".
    fo->RaiseFallingStateChanged(true);
    fo->UnregisterFallingStateListener(&first);
    // By now the first tagged listener is gone, so this change adds only the second one's letter
    // and gives a, b, b.
    fo->RaiseFallingStateChanged(false);
    EXPECT_EQ(a.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'b'}));
    EXPECT_FALSE(fo->HasObjectTag("x"));
    fo->SetObjectTags({"cat", "Cat"});
    EXPECT_TRUE(fo->HasObjectTag("Cat"));
}

TEST_F(FallingObjectTest, RegistersWhenEnabledAndLeavesAnEndedMatchAlone) {
    FallingObject* fo = MakeObject();
    EXPECT_EQ(manager->registered, 1);
    EXPECT_EQ(manager->CurrentFallingObjects().size(), 1u);
    fo->gameObject()->SetActive(false);
    EXPECT_EQ(manager->unregistered, 1);
    // Switched on again before the match ends, so that the next switch-off is a real one and the
    // unchanged count of 1 is due to the ended match.
    fo->gameObject()->SetActive(true);
    manager->End();
    fo->gameObject()->SetActive(false);
    EXPECT_EQ(manager->unregistered, 1);
}

TEST_F(FallingObjectTest, ABattleRoyaleObjectStandsAgainAtItsPlace33SecondsAfterTheSwallow) {
    manager->respawnable = true;
    GameObject* mapRoot = GameObject::Create("MapRoot");
    FallingObject* fo = MakeObject(Vector3(4, 0, 6));
    // Keeps the world pose. The root is still at the origin and unturned, so the local position is
    // (4, 0, 6) as well.
    fo->transform()->SetParent(mapRoot->transform(), true);
    Recorder listener;
    fo->RegisterFallingStateListener(&listener);
    Frames(1);  // saves its pose before the first frame
    // Turned only after the pose was saved. From here on the world place and the local place
    // differ, so an object put back by its old world position would fail the check on the local
    // one.
    mapRoot->transform()->set_rotation(engine::Quat::Euler(0, 90, 0));
    auto* fob = fo->GetComponent<FallingObjectBehaviour>();
    fo->RaiseFallingStateChanged(true);
    GameObject* part = fo->transform()->Find("Part")->gameObject();
    // Imitates a swallow, so that finding the part on OnGround at the end proves the layer was
    // restored too.
    part->set_layer(engine::LayerMask::NameToLayer("InVorl2"));
    fo->transform()->set_position(Vector3(4, -50, 6));
    fob->DisableObject();
    // The second call must not report another capture; the list keeps its single -1, since the
    // object was never marked as falling into a vorl.
    fob->DisableObject();
    EXPECT_EQ(manager->captures, std::vector<int>{-1});
    // At 30 frames a second this reaches 32 s and the next run reaches 34 s, one second either
    // side of the return at 33 s.
    Frames(30 * 32);
    EXPECT_TRUE(fob->IsDestroyed());  // neither hidden nor back yet
    EXPECT_TRUE(fo->gameObject()->activeSelf());
    Frames(30 * 2);
    EXPECT_FALSE(fob->IsDestroyed());
    EXPECT_EQ(fo->transform()->localPosition(), Vector3(4, 0, 6));  // local: on the turned map
    EXPECT_EQ(part->layer(), engine::LayerMask::NameToLayer("OnGround"));
    EXPECT_FALSE(fo->IsFalling());
    // The test itself raised only true; the closing false comes from the object's return.
    EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
    // The listener lives on this test's stack and the object outlives it, so it must be taken off
    // before the test returns.
    fo->UnregisterFallingStateListener(&listener);
}

TEST_F(FallingObjectTest, AnObjectLostOffTheMapIsTakenOutByTheFallbackFloorWithNoVorl) {
    // Real physics: an object whose collider sits on a child falls onto the floor.
    class SteppingManager : public StillManager {
    public:
        // StillManager leaves the physics world unstepped, so without this override the body would
        // hang where it was placed.
        void FixedUpdate() override { engine::Physics::Simulate(engine::Time::deltaTime()); }
    };
    // The fixture's manager has to be gone, with a frame to complete it, before the new one
    // arrives, so that the object registers with the manager whose captures are read below.
    GameObject::Destroy(manager->gameObject());
    Frames(1);
    auto* stepping = GameObject::Create("Stepping")->AddComponent<SteppingManager>();
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->set_position(Vector3(0, -20, 0));
    // Two units thick around y = -20, so the object lands on a top face at -19.
    floor->AddComponent<engine::BoxCollider>()->set_size(Vector3(50, 2, 50));
    floor->AddComponent<MapFallback>();
    FallingObject* fo = MakeObject(Vector3(0, -5, 0));
    fo->gameObject()->AddComponent<engine::Rigidbody>();
    Frames(1);
    // Set after the first frame because starting puts the object's colliders on OnGround and would
    // overwrite it. The layer alone earns vorl 1 nothing: without MarkFallingInto the capture is
    // reported as -1.
    fo->transform()->Find("Part")->gameObject()->set_layer(engine::LayerMask::NameToLayer("InVorl1"));
    Frames(60);
    EXPECT_EQ(stepping->captures, std::vector<int>{-1});
    EXPECT_FALSE(engine::Ref<FallingObject>(fo));  // removed at once
}

// Credit goes to the vorl whose shaft bottom is passed or, failing that, to the one the object was
// marked as falling into. Either way the first report settles it, and later calls to disable the
// object add nothing.
TEST_F(FallingObjectTest, ASwallowIsCreditedInTheStepItPassesTheShaftBottomAndOnlyOnce) {
    struct Case {
        const char* what;
        bool bottom;     // passes a shaft's bottom
        int fellInto;    // vorl whose swallow trigger let it in, -1 none
        bool floor;      // then reaches the floor under the map
        int credited;    // vorl id reported, -2 none
    } cases[] = {
        {"through the bottom", true, 4, false, 4},
        {"through the bottom, then the floor", true, 4, true, 4},
        {"let into a shaft, reaches the floor without its bottom", false, 4, true, 4},
        {"never in a shaft, reaches the floor", false, -1, true, -1},
    };
    for (const Case& c : cases) {
        // All cases share one manager, so captures from the case before must not count in this
        // one.
        manager->captures.clear();
        FallingObject* fo = MakeObject();
        auto* fob = fo->GetComponent<FallingObjectBehaviour>();
        ASSERT_NE(fob, nullptr);
        if (c.fellInto >= 0) fob->MarkFallingInto(c.fellInto);
        if (c.bottom) {
            fob->OnShaftBottom(4);
            // Credited at once, not when the destroy trigger is left.
            EXPECT_EQ(manager->captures, std::vector<int>{4}) << c.what;
            EXPECT_TRUE(fob->IsDestroyed());
            // Leaving the destroy trigger comes after the credit, so the list must still hold the
            // single 4.
            fob->DisableObject();
        }
        if (c.floor) fob->ForceDisableObject();
        const std::vector<int> expected = c.credited == -2 ? std::vector<int>{} : std::vector<int>{c.credited};
        EXPECT_EQ(manager->captures, expected) << c.what;
    }
}
