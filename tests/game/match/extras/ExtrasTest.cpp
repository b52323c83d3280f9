// The map extras: what stays by cohort and rank, factories, fever balls and the hungry
// timer, cork cannons and corks, and the unlock pop-up.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Vorl.h"
#include "game/match/extras/ContentUnlockPopup.h"
#include "game/match/extras/Cork.h"
#include "game/match/extras/CorkCannon.h"
#include "game/match/extras/ExtraManager.h"
#include "game/match/extras/ExtraUIView.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace Quobix::Extra;

namespace {

struct CohortKit : KitCalls::Backend {
    std::string cohort;
    std::string Cohort() override { return cohort; }
};

// Opens AddVorl to the fixture and gives ProcessKill an empty body, so a kill reported here
// changes nothing in the match.
class Match : public BaseGameManager {
public:
    void Add(Vorl* v) { AddVorl(v); }
    void ProcessKill(int, int) override {}
};

class ExtrasTest : public EngineTest {
protected:
    CohortKit kit;
    Match* match = nullptr;
    Vorl* user = nullptr;
    Vorl* bot = nullptr;
    // Vorl 0 stands at the origin and vorl 1 fifty units along x. The cork test relies on that
    // gap: where a cork is placed decides which of the two it can plug.
    void BeforeEach() override {
        Physics::Reset();
        KitCalls::SetBackend(&kit);
        match = GameObject::Create("Match")->AddComponent<Match>();
        user = MakeVorl(0, {0, 0, 0});
        bot = MakeVorl(1, {50, 0, 0});
    }
    void AfterEach() override {
        // The backend is registered by address and kit is a member of the fixture, so it has to be
        // taken out before the fixture goes or the pointer would dangle.
        KitCalls::SetBackend(nullptr);
        Links::ResetAll();
        Physics::Reset();
    }
    // Only id 0 becomes the local player. The vorl gets one child as its size transform, which the
    // fever ball test reads back as sizeTransforms[0] to see the collapsed scale.
    Vorl* MakeVorl(int id, Vector3 at) {
        GameObject* go = GameObject::Create("Vorl " + std::to_string(id));
        go->transform()->set_position(at);
        auto* v = go->AddComponent<Vorl>();
        v->references.sizeTransforms.emplace_back(GameObject::Create("Size", go->transform())->transform());
        v->SetPlayerId(id);
        v->SetIsLocalPlayer(id == 0);
        v->SetLevel(1);
        match->Add(v);
        return v;
    }
    // Makes a falling object whose single tag is also its name and registers it with the match. It
    // is not put in any of the manager's lists; Manager() does that for its own objects, and tests
    // use the difference.
    GameObject* Tagged(const char* tag) {
        GameObject* go = GameObject::Create(tag);
        auto* fo = go->AddComponent<FallingObject>();
        fo->SetObjectTags({tag});
        match->RegisterFallingObject(fo);
        return go;
    }
    FallingObjectBehaviour* B(GameObject* go) { return go->GetComponent<FallingObjectBehaviour>(); }
    // Builds a manager with one extra of each kind. The lists must be filled before Init, since
    // Init is what destroys the extras that may not stay; anything added later would miss that
    // pass.
    ExtraManager* Manager(ExtraUIView* view = nullptr) {
        auto* m = GameObject::Create("ExtraManager")->AddComponent<ExtraManager>();
        m->factories.emplace_back(Tagged("factory"));
        m->feverBalls.emplace_back(Tagged("fever_ball"));
        m->chaseModeBalls.emplace_back(Tagged("BlackVorlPowerUp"));
        m->corkCannons.emplace_back(GameObject::Create("Cannon")->AddComponent<CorkCannon>());
        m->factoryItemObjects.push_back(Prefab{"Item", [](Transform* p) {
                                                   GameObject* go = GameObject::Create("Item", p);
                                                   go->AddComponent<BoxCollider>();
                                                   go->AddComponent<Rigidbody>();
                                                   return go;
                                               }});
        m->Init(view, user);
        return m;
    }
    // Destruction is deferred, so a destroyed object can still be reachable through its Ref in the
    // same frame. Counting pending ones as gone lets a test check right after Init without running
    // a frame.
    static int Alive(const std::vector<Ref<GameObject>>& list) {
        int n = 0;
        for (auto& g : list) n += (g && !g->destroyPending()) ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(ExtrasTest, OutsideTheCohortEveryExtraGoesInsideItRankDecides) {
    ExtraManager* outside = Manager();
    EXPECT_EQ(Alive(outside->factories) + Alive(outside->feverBalls) + Alive(outside->chaseModeBalls), 0);
    EXPECT_TRUE(outside->corkCannons[0]->gameObject()->destroyPending());
    // Lets the pending destructions of the first manager's extras finish before a second set is
    // built.
    Frames(1);
    kit.cohort = "liveops0";
    ExtraManager* inside = Manager();
    // One factory and one fever ball make the 2.
    EXPECT_EQ(Alive(inside->factories) + Alive(inside->feverBalls), 2) << "no unlock keys: all stay";
    EXPECT_EQ(Alive(inside->chaseModeBalls), 0) << "chase is off in the tuning";
    // The first manager still exists, so this also shows that the match points to the one
    // initialised last.
    EXPECT_EQ(match->extraManager.get(), inside);
}

TEST_F(ExtrasTest, FactoriesReleaseTenObjectsOnlyForTheUser) {
    kit.cohort = "liveops0";
    ExtraManager* m = Manager();
    GameObject* factory = m->factories[0].get();
    // The same factory is offered to the bot first and then to the user, so the capturing player's
    // id is the only thing that differs between the two calls.
    m->ProcessCapture(B(factory), bot->PlayerId());
    EXPECT_EQ(m->Released(), 0) << "a bot swallowing a factory releases nothing";
    m->ProcessCapture(B(factory), user->PlayerId());
    EXPECT_EQ(m->Released(), ExtraManager::FACTORY_ITEMS);
    // Carries the same tag as a real factory but is absent from m->factories, so the unchanged
    // count shows that list membership decides and not the tag.
    GameObject* other = Tagged("factory");
    m->ProcessCapture(B(other), user->PlayerId());
    EXPECT_EQ(m->Released(), ExtraManager::FACTORY_ITEMS) << "a factory not in the list releases nothing";
}

TEST_F(ExtrasTest, FeverBallGivesOneLevelForFiveSecondsAndTakesExactlyOneBack) {
    kit.cohort = "liveops0";
    auto* view = GameObject::Create("ExtraUI")->AddComponent<ExtraUIView>();
    ExtraManager* m = Manager(view);
    user->SetLevel(19);
    // Unlike the factory case, these balls are not in m->feverBalls, and the later ones still give
    // their level.
    m->ProcessCapture(B(Tagged("fever_ball")), 0);
    EXPECT_EQ(user->Level(), 19) << "at level 19 a fever ball gives nothing";
    EXPECT_FALSE(view->HungryMode());
    user->SetLevel(5);
    m->ProcessCapture(B(Tagged("fever_ball")), 0);
    EXPECT_EQ(user->Level(), 6);
    EXPECT_TRUE(view->HungryMode());
    m->ProcessCapture(B(Tagged("fever_ball")), 0);
    EXPECT_EQ(user->Level(), 6) << "nothing more while the hungry mode runs";
    user->SetLevel(8);  // grown meanwhile
    // Five seconds at 30 frames each, plus 5 frames of slack. The end takes one level from the
    // current value, 8 - 1 = 7; putting back the level from before the ball would give 5 and lose
    // the growth made meanwhile.
    Frames(30 * 5 + 5);
    EXPECT_FALSE(view->HungryMode());
    EXPECT_EQ(user->Level(), 7);
    // A dead vorl keeps its collapsed size through the hungry mode's level changes.
    m->ProcessCapture(B(Tagged("fever_ball")), 0);
    user->Die(true);
    Frames(10);
    Frames(30 * 4);
    EXPECT_FLOAT_EQ(user->references.sizeTransforms[0]->localScale().x, 0.f);
}

TEST_F(ExtrasTest, CannonFiresAtMostOncePerIntervalAndNeverAtAPluggedVorl) {
    // No value gives the default of 10 s, a value above the floor passes through, and anything
    // below 1 s is raised to 1 s, negatives included.
    EXPECT_FLOAT_EQ(CorkCannon::Interval(std::nullopt), 10.f);
    EXPECT_FLOAT_EQ(CorkCannon::Interval(2.5f), 2.5f);
    EXPECT_FLOAT_EQ(CorkCannon::Interval(0.f), 1.f) << "a remote 0 would fire every frame";
    EXPECT_FLOAT_EQ(CorkCannon::Interval(-3.f), 1.f);

    auto* cannon = GameObject::Create("Cannon")->AddComponent<CorkCannon>();
    cannon->transform()->set_position({10, 0, 0});
    cannon->Init(user, Prefab{"Cork", [](Transform* p) {
                                  GameObject* go = GameObject::Create("Cork", p);
                                  go->AddComponent<CapsuleCollider>();
                                  go->AddComponent<Rigidbody>();
                                  go->AddComponent<FallingObject>();
                                  go->AddComponent<Cork>();
                                  return go;
                              }});
    // Set after Init so that the test's 2 s is the value in force when the frames run.
    cannon->shotInterval = 2.f;
    // Five seconds hold two whole intervals; the third shot would come at 6 s.
    Frames(30 * 5);
    EXPECT_EQ(cannon->Shots(), 2) << "at 2 s and 4 s";
    // Yaw 0 looks along +z and 90 along +x, so from x = 10 back to the vorl at the origin is -x,
    // which is 270.
    EXPECT_NEAR(cannon->transform()->eulerAngles().y, 270.f, 0.5f) << "turned toward the vorl";
    user->Corked = true;
    Frames(30 * 5);
    EXPECT_EQ(cannon->Shots(), 2);
    // The plug is removed before the vorl is moved, leaving distance as the only reason for the
    // cannon to hold its fire.
    user->Corked = false;
    user->transform()->set_position({200, 0, 0});
    Frames(30 * 5);
    EXPECT_EQ(cannon->Shots(), 2) << "out of range";
}

TEST_F(ExtrasTest, CorkPlugsTheVorlThatTookItAndSteeringFreesItFaster) {
    // Gravity is off so the cork stays where it is put. Each cork is initialised with the user as
    // its target, even the one placed at the bot.
    auto make = [&](Vector3 at) {
        GameObject* go = GameObject::Create("Cork");
        go->transform()->set_position(at);
        go->AddComponent<Rigidbody>()->set_useGravity(false);
        auto* cork = go->AddComponent<Cork>();
        cork->capsuleCollider = go->AddComponent<CapsuleCollider>();
        go->AddComponent<FallingObject>();
        cork->Init(user);
        return cork;
    };
    // A bot takes the cork shot at the user: the bot is plugged, never the user.
    bot->SetLevel(10);
    Cork* atBot = make({50, 0.5f, 0});
    // Raised by hand in place of a real fall; this is the signal on which the cork plugs a vorl.
    atBot->fallingObject->RaiseFallingStateChanged(true);
    EXPECT_TRUE(bot->Corked);
    EXPECT_FALSE(user->Corked);
    EXPECT_EQ(atBot->Plugged(), bot);

    // Holding still: 4 s.
    user->SetLevel(5);
    Cork* still = make({0, 0.5f, 0});
    still->fallingObject->RaiseFallingStateChanged(true);
    ASSERT_TRUE(user->Corked);
    Frames(30 * 3);
    EXPECT_TRUE(user->Corked);
    // With the 90 frames before, this makes 122: the 120 of 4 s and two of slack.
    Frames(32);
    EXPECT_FALSE(user->Corked);
    EXPECT_EQ(still->state, CorkState::Complete);

    // Steering every frame: about 1 s.
    Cork* shaken = make({0, 0.5f, 0});
    shaken->fallingObject->RaiseFallingStateChanged(true);
    // Has to stop the test here, as a vorl that was never plugged would skip the loop below and
    // leave frames at 0.
    ASSERT_TRUE(user->Corked);
    int frames = 0;
    // The cap of 200 ends the loop if the vorl is never freed. Turning 5 degrees a frame, it
    // should come free after about 30 frames, against 120 when holding still.
    for (; user->Corked && frames < 200; ++frames) {
        user->references.directionTransform = nullptr;
        user->transform()->Rotate(Vec3::up, 5.f, false);
        Frames(1);
    }
    EXPECT_NEAR(frames, 30, 2);
}

TEST_F(ExtrasTest, AFlownCorkGoesAfterItsFlightAndUnregisteringItTwiceIsHarmless) {
    GameObject* go = Tagged("cork");
    go->AddComponent<Rigidbody>()->set_useGravity(false);
    auto* cork = go->AddComponent<Cork>();
    cork->Init(user);
    // Taken after Tagged has registered the cork, so before - 1 means that the cork, and nothing
    // else, has left the list.
    const size_t before = match->CurrentFallingObjects().size();
    Frames(30 * 3);
    EXPECT_TRUE(!Ref<GameObject>(go));
    EXPECT_EQ(match->CurrentFallingObjects().size(), before - 1);
    // A null object must leave the list as it is.
    match->UnregisterFallingObject(nullptr);
    EXPECT_EQ(match->CurrentFallingObjects().size(), before - 1);
}

TEST_F(ExtrasTest, HungryTimerEndDiesWithItsView) {
    auto* view = GameObject::Create("ExtraUI")->AddComponent<ExtraUIView>();
    int ends = 0;
    // The callback would fire after 1 s. The 60 frames below cover 2 s, so a timer that outlived
    // its view would be caught.
    view->ShowHungryMode(1.f, [&] { ++ends; });
    GameObject::Destroy(view->gameObject());
    Frames(60);
    EXPECT_EQ(ends, 0);
}

TEST_F(ExtrasTest, UnlockPopupSpringsInAndClosesOnlyOnceItHasArrived) {
    GameObject* go = GameObject::Create("Popup");
    // Kept inactive until innerTransform is assigned, because activation is what sets the inner
    // scale to 0 and starts the tween.
    go->SetActive(false);
    auto* popup = go->AddComponent<ContentUnlockPopup>();
    popup->innerTransform = GameObject::Create("Inner", go->transform())->transform();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(popup->innerTransform->localScale().x, 0.f);
    popup->OnCloseButtonClick();
    EXPECT_TRUE(go->activeSelf()) << "not before its tween is done";
    // A little over one second, enough for the scale to reach 1 and tweenComplete to be set; from
    // then on the same click closes the popup.
    Frames(35);
    EXPECT_TRUE(popup->tweenComplete);
    EXPECT_NEAR(popup->innerTransform->localScale().x, 1.f, 1e-3f);
    popup->OnCloseButtonClick();
    EXPECT_FALSE(go->activeSelf());
}
