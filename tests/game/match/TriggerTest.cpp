// The swallow and kill rules and the one-capture rule, driven through the trigger
// callbacks directly so that each rule is seen on its own.
#include "MatchFixture.h"
#include "engine/physics/Physics.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Vorl.h"
#include "game/match/VorlTrigger.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Stands in for the game rules: it records captures and kills in call order and does nothing else
// with them, so a test can compare the exact events a trigger callback caused.
class CountingManager : public BaseGameManager {
public:
    void RegisterFallingObject(FallingObject* fo) override {
        // Pooled objects get the behaviour that deactivates them, others the one that destroys
        // them. The cast gives both branches of the conditional one common pointer type.
        FallingObjectBehaviour* fob = fo->PooledObject()
                                          ? static_cast<FallingObjectBehaviour*>(fo->gameObject()->AddComponent<DeactivableFallingObject>())
                                          : fo->gameObject()->AddComponent<DestroyableFallingObject>();
        // The manager and the object are set before the behaviour joins the manager's list, so no
        // listed entry lacks either.
        fob->SetGameManager(this);
        fob->SetFallingObject(fo);
        AddFallingObject(fob);
    }
    void UnregisterFallingObject(FallingObject* fo) override {
        if (auto* fob = fo->GetComponent<FallingObjectBehaviour>()) RemoveFallingObject(fob);
    }
    void ProcessCapture(FallingObjectBehaviour* fob, int vorlId) override { captures.push_back(vorlId); }
    void ProcessKill(int killer, int victim) override { kills.emplace_back(killer, victim); }
    std::vector<int> captures;
    std::vector<std::pair<int, int>> kills;
};

// Plain pointers into one vorl's hierarchy, which own nothing. The colliders are kept because the
// tests pass them to the callbacks by hand, as physics would on a contact.
struct TestVorl {
    Vorl* vorl;
    VorlTrigger* trigger;
    VorlCore* core;
    engine::BoxCollider* coreCollider;
    engine::BoxCollider* bottom;
    engine::BoxCollider* destroy;
};

TestVorl MakeVorl(int playerId, int layerIndex, int level) {
    // The batch stays open until the function returns, by which time the references and the player
    // id below are set.
    engine::World::Batch batch;
    GameObject* root = GameObject::Create("Vorl" + std::to_string(playerId));
    root->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    GameObject* size = GameObject::Create("Size", root->transform());
    // The swallow trigger sits two levels below the root and the other three one level below it,
    // the same depths as in the vorl template.
    GameObject* swallow = GameObject::Create("Swallow", size->transform());
    swallow->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    auto* trigger = swallow->AddComponent<VorlTrigger>();
    GameObject* core = GameObject::Create("Core", root->transform());
    core->set_tag("PipeCore");
    auto* coreCollider = core->AddComponent<engine::BoxCollider>();
    coreCollider->set_isTrigger(true);
    auto* vorlCore = core->AddComponent<VorlCore>();
    GameObject* bottom = GameObject::Create("Bottom", root->transform());
    bottom->set_tag("PipeBottom");
    auto* bottomCollider = bottom->AddComponent<engine::BoxCollider>();
    bottomCollider->set_isTrigger(true);
    GameObject* destroy = GameObject::Create("Destroy", root->transform());
    destroy->set_tag("PipeDestroy");
    auto* destroyCollider = destroy->AddComponent<engine::BoxCollider>();
    destroyCollider->set_isTrigger(true);
    auto* vorl = root->AddComponent<Vorl>();
    vorl->references.sizeTransforms = {size->transform()};
    vorl->references.triggerObjects = {swallow, core, bottom, destroy};
    vorl->references.fallingObjectTrigger = trigger;
    vorl->references.core = vorlCore;
    vorl->SetPlayerId(playerId);
    TestVorl t{vorl, trigger, vorlCore, coreCollider, bottomCollider, destroyCollider};
    // After the batch: the trigger resolves its layers in Awake.
    return t;
}

// Kept apart from MakeVorl because the layer index can be applied only once the trigger has woken,
// which happens when MakeVorl's batch closes.
void Arm(TestVorl& t, int layerIndex, int level) {
    t.vorl->SetVorlLayerIndex(layerIndex);
    t.vorl->SetLevel(level);
}

struct Prop {
    FallingObject* fo;
    engine::BoxCollider* collider;
};

Prop MakeProp(int sizeRequired, bool transparent = false) {
    GameObject* g = GameObject::Create("Prop");
    auto* rb = g->AddComponent<engine::Rigidbody>();
    // Without gravity a prop stays where the test puts it, even when frames run.
    rb->set_useGravity(false);
    auto* c = g->AddComponent<engine::BoxCollider>();
    auto* fo = g->AddComponent<FallingObject>();
    fo->SetSizeRequired(sizeRequired);
    fo->SetCanBeTransparent(transparent);
    g->set_tag(FallingObject::TAG);
    g->set_layer(engine::LayerMask::NameToLayer("OnGround"));
    return {fo, c};
}

int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

}  // namespace

class TriggerTest : public MatchPhysicsTest {
protected:
    void SetUp() override {
        MatchPhysicsTest::SetUp();
        // Must exist before any prop is made: RegisterFallingObject is what adds the
        // FallingObjectBehaviour that the tests fetch from a prop.
        manager = GameObject::Create("Manager")->AddComponent<CountingManager>();
    }
    CountingManager* manager = nullptr;
};

// Size 5 is refused at level 4 and accepted at level 5, so an equal size is enough. The second
// call is a stay, not an enter: an object already lying over the hole is taken after a level-up
// without having to leave first.
TEST_F(TriggerTest, TooBigUntilTheVorlLevelsUp) {
    TestVorl v = MakeVorl(0, 0, 4);
    Arm(v, 0, 4);
    Prop p = MakeProp(5);
    v.trigger->OnTriggerEnter(p.collider);
    EXPECT_EQ(p.fo->gameObject()->layer(), Layer("OnGround"));
    v.vorl->SetLevel(5);
    v.trigger->OnTriggerStay(p.collider);
    EXPECT_EQ(p.fo->gameObject()->layer(), Layer("InVorl0"));
}

// The first vorl's layer marks the object as taken, so the second vorl's stay leaves it alone. An
// exit is not tied to the taker: the second vorl's exit also returns the object to the ground
// layer.
TEST_F(TriggerTest, AnObjectFallingIntoOneVorlIsNotTakenByAnother) {
    TestVorl a = MakeVorl(0, 0, 5);
    TestVorl b = MakeVorl(1, 1, 5);
    Arm(a, 0, 5);
    Arm(b, 1, 5);
    Prop p = MakeProp(1);
    a.trigger->OnTriggerEnter(p.collider);
    b.trigger->OnTriggerStay(p.collider);
    EXPECT_EQ(p.fo->gameObject()->layer(), Layer("InVorl0"));
    b.trigger->OnTriggerExit(p.collider);
    EXPECT_EQ(p.fo->gameObject()->layer(), Layer("OnGround"));
}

TEST_F(TriggerTest, CorkedWeakAndChaseVorlsSpareObjects) {
    Tuning::Defaults().blackVorlConfig.ChaseModeEnabled = true;
    struct Case {
        const char* name;
        std::function<void(Vorl*)> arrange;
        bool transparent;
        bool swallowed;
    };
    const Case cases[] = {
        {"corked", [](Vorl* v) { v->Corked = true; }, false, false},
        {"weak", [](Vorl* v) { v->SetMode(Vorl::VorlModeEnum::WeakOpponentMode); }, false, false},
        {"chase, see-through", [](Vorl* v) { v->SetMode(Vorl::VorlModeEnum::ChaseMode); }, true, false},
        {"chase, solid", [](Vorl* v) { v->SetMode(Vorl::VorlModeEnum::ChaseMode); }, false, true},
        {"normal, see-through", [](Vorl*) {}, true, true},
    };
    int id = 0;
    for (const Case& c : cases) {
        // Level 20 against a size-1 prop rules out size as the reason for a refusal. The player id
        // changes per case while the layer index stays 0, so a swallow always shows as InVorl0.
        TestVorl v = MakeVorl(id++, 0, 20);
        Arm(v, 0, 20);
        c.arrange(v.vorl);
        Prop p = MakeProp(1, c.transparent);
        v.trigger->OnTriggerEnter(p.collider);
        EXPECT_EQ(p.fo->gameObject()->layer() == Layer("InVorl0"), c.swallowed) << c.name;
        // Moves the prop to another vorl's layer first; otherwise the spared cases would already
        // be on the ground and the exit check would prove nothing.
        p.fo->gameObject()->set_layer(Layer("InVorl3"));
        v.trigger->OnTriggerExit(p.collider);  // leaving always puts it back on the ground
        EXPECT_EQ(p.fo->gameObject()->layer(), Layer("OnGround")) << c.name;
    }
}

TEST_F(TriggerTest, KillNeedsTheVictimInsideAndBothAlive) {
    TestVorl big = MakeVorl(0, 0, 1);
    TestVorl small = MakeVorl(1, 1, 1);
    Arm(big, 0, 1);
    Arm(small, 1, 1);
    big.vorl->SetSize(20);
    small.vorl->SetSize(10);
    // Sizes are diameters, so the radii are 10 and 5 and the victim is fully inside up to a
    // distance of 10 - 5 = 5. At 5.0 the kill counts; at 5.01 below it does not.
    small.vorl->transform()->set_position(Vector3(5.0f, 0, 0));
    big.core->OnTriggerStay(small.coreCollider);
    // The same contact seen from the smaller vorl must add no second kill.
    small.core->OnTriggerStay(big.coreCollider);
    EXPECT_EQ(manager->kills, (std::vector<std::pair<int, int>>{{0, 1}}));

    small.vorl->transform()->set_position(Vector3(5.01f, 0, 0));
    big.core->OnTriggerStay(small.coreCollider);
    EXPECT_EQ(manager->kills.size(), 1u);

    small.vorl->transform()->set_position(Vector3(0, 0, 0));
    // Back at the centre the distance would allow a kill, so only the victim's death can explain
    // why the count stays at 1.
    small.vorl->Die(true);
    big.core->OnTriggerStay(small.coreCollider);
    EXPECT_EQ(manager->kills.size(), 1u);
}

TEST_F(TriggerTest, OneCapturePerObjectWhateverItsCollidersDo) {
    TestVorl v = MakeVorl(3, 0, 5);
    Arm(v, 0, 5);
    Prop p = MakeProp(1);
    auto* fob = p.fo->GetComponent<FallingObjectBehaviour>();
    ASSERT_NE(fob, nullptr);
    // Touching the bottom earns the capture for player 3. The two exits and the forced removal
    // that follow would each be a chance to count it again.
    fob->OnTriggerEnter(v.bottom);
    fob->OnTriggerExit(v.destroy);
    fob->OnTriggerExit(v.destroy);
    fob->ForceDisableObject();
    EXPECT_EQ(manager->captures, std::vector<int>{3});
    engine::Ref<FallingObject> object(p.fo);  // taken while it lives
    // 100 frames are about 3.33 s, just past the 3 s delay.
    Frames(100);  // removed 3 s after the swallow
    EXPECT_FALSE(object);
}

// The ways into a shaft that never touch its bottom trigger are still credited in the
// step the object is known to be under it (not when it leaves play later).
TEST_F(TriggerTest, ObjectsPastTheBottomWithoutTouchingItAreCreditedInThatStep) {
    enum class Way { SinksAfterHalfLetGo, RisesAfterHalfLetGo, SweptUpUnderTheBottom, FallsUnderTheBottom };
    struct Case {
        const char* what;
        Way way;
        bool credited;
    } cases[] = {
        {"let go half through the ground, then sinks", Way::SinksAfterHalfLetGo, true},
        {"let go half through the ground, then rises", Way::RisesAfterHalfLetGo, false},
        {"taken by a shaft whose bottom it lies under", Way::SweptUpUnderTheBottom, true},
        {"reaches the trigger under the bottom first", Way::FallsUnderTheBottom, true},
    };
    for (const Case& c : cases) {
        // All cases share one manager, so captures of the previous case must go first.
        manager->captures.clear();
        TestVorl v = MakeVorl(3, 0, 5);
        Arm(v, 0, 5);
        Prop p = MakeProp(1);
        auto* fob = p.fo->GetComponent<FallingObjectBehaviour>();
        ASSERT_NE(fob, nullptr) << c.what;
        engine::Transform* t = p.fo->transform();
        switch (c.way) {
            case Way::SinksAfterHalfLetGo:
            case Way::RisesAfterHalfLetGo:
                v.trigger->OnTriggerEnter(p.collider);
                // At -0.2 the object is let go partly through the ground: it is neither credited
                // nor given up yet. The next FixedUpdate decides by height, -0.8 being credited
                // and 0.3 released.
                t->set_position(Vector3(0, -0.2f, 0));
                v.trigger->OnTriggerExit(p.collider);
                EXPECT_TRUE(manager->captures.empty()) << c.what;
                t->set_position(Vector3(0, c.way == Way::SinksAfterHalfLetGo ? -0.8f : 0.3f, 0));
                v.trigger->FixedUpdate();
                break;
            case Way::SweptUpUnderTheBottom:
                // Here the lower trigger is touched before any shaft has taken the object, so
                // nobody can be credited until the swallow trigger takes it; the credit then comes
                // within that call.
                t->set_position(Vector3(0, -10, 0));
                fob->OnTriggerEnter(v.destroy);
                EXPECT_TRUE(manager->captures.empty()) << c.what;
                v.trigger->OnTriggerEnter(p.collider);
                break;
            case Way::FallsUnderTheBottom:
                v.trigger->OnTriggerEnter(p.collider);
                // The reverse order: the object already belongs to the shaft, so reaching the
                // lower trigger credits it at once.
                t->set_position(Vector3(0, -10, 0));
                fob->OnTriggerEnter(v.destroy);
                break;
        }
        EXPECT_EQ(manager->captures, c.credited ? std::vector<int>{3} : std::vector<int>{}) << c.what;
        if (!c.credited) {
            // -1 means falling into no vorl: an object that rose again is free to be taken anew.
            EXPECT_EQ(fob->FallingInto(), -1) << c.what;
        }
    }
}

// The removal is still reported once, with -1 in place of a player id.
TEST_F(TriggerTest, ForceDisabledWithoutAShaftReportsNoVorl) {
    Prop p = MakeProp(1);
    p.fo->GetComponent<FallingObjectBehaviour>()->ForceDisableObject();
    EXPECT_EQ(manager->captures, std::vector<int>{-1});
}

TEST_F(TriggerTest, ReusedObjectsStartOnTheGroundAndNotFalling) {
    GameObject* g = GameObject::Create("Pooled");
    g->AddComponent<engine::Rigidbody>()->set_useGravity(false);
    g->AddComponent<engine::BoxCollider>();
    auto* fo = g->AddComponent<FallingObject>();
    fo->SetPooledObject(true);
    struct Listener : IFallingStateListener {
        std::vector<bool> calls;
        void OnFallingStateChanged(bool s) override { calls.push_back(s); }
    } listener;
    fo->RegisterFallingStateListener(&listener);
    Frames(1);
    // From here to the velocity, the object is put in the middle of a fall: state, layer and
    // speed. Reactivation has to undo all three.
    fo->RaiseFallingStateChanged(true);
    g->set_layer(Layer("InVorl2"));
    auto* rb = g->GetComponent<engine::Rigidbody>();
    rb->set_velocity(Vector3(0, -9, 0));
    g->SetActive(false);
    Frames(1);
    g->SetActive(true);
    EXPECT_EQ(g->layer(), Layer("OnGround"));
    EXPECT_FALSE(fo->IsFalling());
    // One true from the fall and one false from the reuse: listeners hear of the reset exactly
    // once.
    EXPECT_EQ(listener.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(rb->velocity(), Vector3(0));
    auto* fob = g->GetComponent<FallingObjectBehaviour>();
    ASSERT_NE(fob, nullptr);
    EXPECT_EQ(fob->VorlId(), -1);
    // The listener is a local that dies with this body, before the fixture's teardown, so the
    // object must not keep a pointer to it.
    fo->UnregisterFallingStateListener(&listener);
}
