// The moving city objects on the shipped templates: pre-spawn and spawns, the two states
// of a mover, pooled reuse; and the manual update managers of level of detail and paths.
#include <gtest/gtest.h>

#include "content/templates/movers/MoverTemplates.h"
#include "engine/core/Time.h"
#include "engine/motion/LODGroup.h"
#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/BaseGameManager.h"
#include "game/match/LODEnabler.h"
#include "game/match/LODManager.h"
#include "game/match/SplineControllerManager.h"
#include "game/match/Vorl.h"
#include "game/match/movers/MovableAnimation.h"
#include "game/match/movers/MovableHelpers.h"
#include "game/match/movers/MovableManager.h"
#include "game/match/movers/MovableSplineAdapter.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Runs the moving city objects, their path controllers and the level-of-detail code frame by frame
// in an almost empty scene and checks the state they are left in. MatchFlags takes the place of a
// real match: it sets the started and ended flags directly and registers vorls through the base
// class. The fixture makes the path manager and the match before each test; Manager then builds
// sets of templates, each with its own paths, which turn into pools once frames run. After that
// the tests raise falling events, move the camera or a vorl, or switch pooled objects off and on,
// and read the result from the mover, its adapter and its controller.
class MatchFlags : public BaseGameManager {
public:
    // Sets the flag at once, so a test passes from the countdown into the running match without
    // playing any start sequence.
    void Begin() { _hasGameStarted = true; }
    void Finish() { _hasGameEnded = true; }
    void Add(Vorl* v) { AddVorl(v); }
    void ProcessKill(int, int) override {}
};

class MoversTest : public EngineTest {
protected:
    MatchFlags* match = nullptr;
    void BeforeEach() override {
        // Physics is reached through static calls and is not owned by a test's scene, so it is
        // reset before and after each test; otherwise bodies left by one test could meet those of
        // the next.
        Physics::Reset();
        // The manager stands in the scene before the first path or controller is made; a later
        // test counts what has registered with it.
        GameObject::Create("SplineControllerManager")->AddComponent<SplineControllerManager>();
        match = GameObject::Create("Match")->AddComponent<MatchFlags>();
    }
    void AfterEach() override { Physics::Reset(); }

    std::vector<Ref<Spline>> Paths(int n) {
        std::vector<Ref<Spline>> out;
        for (int i = 0; i < n; ++i) {
            auto* s = GameObject::Create("Path")->AddComponent<Spline>();
            // Straight parallel lines, 100 long on z and 20 apart on x, so movers of different
            // paths keep clear of each other: path 2 runs from (40, 0, 0) to (40, 0, 100).
            s->SetPoints({{i * 20.f, 0, 0}, {i * 20.f, 0, 100}}, false);
            out.emplace_back(s);
        }
        return out;
    }
    Vorl* MakeVorl(Vector3 at) {
        GameObject* go = GameObject::Create("Vorl");
        go->transform()->set_position(at);
        auto* v = go->AddComponent<Vorl>();
        // The vorl gets its size transform and level 1 before the match learns of it, so the match
        // does not see a half-built one.
        v->references.sizeTransforms.emplace_back(GameObject::Create("Size", go->transform())->transform());
        v->SetLevel(1);
        match->Add(v);
        return v;
    }
    // Goes by each slot's own active flag over all pools of the set, so objects waiting for reuse
    // are not counted and a set without pools gives 0.
    static int ActiveMovers(const MovableManager::MovableSet& set) {
        int n = 0;
        for (const auto& pool : set.movablePools)
            for (int i = 0; i < pool->PoolSize(); ++i)
                if (pool->Slot(i)->activeSelf()) ++n;
        return n;
    }
    // AddComponent returns before the sets are filled in, so the manager can use them only
    // afterwards. Callers run at least one frame before they look at movablePools.
    MovableManager* Manager(const std::vector<std::pair<const char*, int>>& sets) {
        auto* m = GameObject::Create("MovableManager")->AddComponent<MovableManager>();
        for (auto& [name, paths] : sets) {
            MovableManager::MovableSet set;
            set.setName = name;
            // The set called "Set" borrows the People templates. It then differs from a People set
            // only in its name, which shows that the name alone decides the pre-spawn.
            set.movableTemplates = content::movers::Templates("city", std::string(name) == "Set" ? "People" : name);
            set.splines = Paths(paths);
            m->references.movableSets.push_back(set);
        }
        return m;
    }
};

}  // namespace

TEST_F(MoversTest, PrespawnFollowsTheSetNameAndSpawnsComeOnlyWhileTheMatchRuns) {
    // Repeated with a fresh manager each time because the number of people varies from run to run,
    // so one run would prove little about its upper bound.
    for (int run = 0; run < 5; ++run) {
        MovableManager* m = Manager({{"People", 4}, {"Vehicles", 4}, {"Animals", 4}, {"Set", 4}});
        Frames(1);
        const auto& sets = m->references.movableSets;
        EXPECT_LE(ActiveMovers(sets[0]), 12);
        // With four paths each, Vehicles gets four movers, while Animals gets a single one for the
        // whole set.
        EXPECT_EQ(ActiveMovers(sets[1]), 4);
        EXPECT_EQ(ActiveMovers(sets[2]), 1);
        EXPECT_EQ(ActiveMovers(sets[3]), 0) << "another name pre-spawns nothing";
        // The frame after Destroy lets the old manager go before the next run builds its own.
        GameObject::Destroy(m->gameObject());
        Frames(1);
    }
    MovableManager* m = Manager({{"Vehicles", 2}});
    Frames(30 * 3);
    // Spawned() stays 0 although a Vehicles set pre-spawns, so it counts only the movers added
    // later, during play.
    EXPECT_EQ(m->Spawned(), 0) << "loading and countdown: nothing added";
    match->Begin();
    Frames(30 * 10);
    // The moments of spawning vary, so only a range holds: 3 to 11 in 300 frames is about one
    // mover per 27 to 100 frames.
    EXPECT_GE(m->Spawned(), 3);
    EXPECT_LE(m->Spawned(), 11);
    match->Finish();
    // Read with no frame since Finish, so the comparison below covers exactly the frames after the
    // end.
    const int spawned = m->Spawned();
    Frames(30 * 5);
    EXPECT_EQ(m->Spawned(), spawned) << "after the end: nothing added";
}

TEST_F(MoversTest, AMoverOnItsPathIsKinematicAndFallsAsABodyAndComesBackWhenItEscapes) {
    MovableManager* m = Manager({{"Vehicles", 1}});
    Frames(2);
    MovableAnimation* car = m->references.movableSets[0].movablePools[0]->Slot(0)->GetComponent<MovableAnimation>();
    auto* ctrl = car->GetComponent<SplineController>();
    auto* adapter = car->GetComponent<MovableSplineAdapter>();
    ASSERT_TRUE(car && ctrl && adapter);
    EXPECT_TRUE(car->IsKinematic());
    EXPECT_TRUE(car->GetComponent<Collider>()->isTrigger());
    EXPECT_NE(ctrl->spline(), nullptr);

    // The event is raised by hand, without a vorl or a real fall, so what follows is the mover's
    // own answer to it.
    car->GetComponent<FallingObject>()->RaiseFallingStateChanged(true);
    EXPECT_FALSE(car->IsKinematic());
    EXPECT_FALSE(car->GetComponent<Collider>()->isTrigger()) << "falling, it is a solid body";
    // Without a path the controller cannot pull the falling body along. The adapter still holds
    // the path as CachedSpline, from which it is given back later.
    EXPECT_EQ(ctrl->spline(), nullptr);
    EXPECT_EQ(car->AnimatorComponent()->controller()->name, "Fall");

    // Slid out of the vorl above -1: back on its path, walking again, at its offset.
    car->transform()->set_position({3, 0.2f, 50});
    car->GetComponent<FallingObject>()->RaiseFallingStateChanged(false);
    EXPECT_TRUE(car->IsKinematic());
    EXPECT_EQ(ctrl->spline(), adapter->CachedSpline());
    EXPECT_EQ(car->AnimatorComponent()->controller()->name, "Drive");
    EXPECT_FLOAT_EQ(ctrl->offset, adapter->XOffset());

    // Below -1 it is on its way down the shaft and stays a body.
    car->GetComponent<FallingObject>()->RaiseFallingStateChanged(true);
    car->transform()->set_position({0, -3, 0});
    // The same event as before with the opposite outcome: the height at this moment decides, and
    // -3 lies below -1 where 0.2 lay above it.
    car->GetComponent<FallingObject>()->RaiseFallingStateChanged(false);
    EXPECT_FALSE(car->IsKinematic());
    EXPECT_EQ(ctrl->spline(), nullptr);
}

TEST_F(MoversTest, APooledMoverHandedOutAgainStartsOnItsPathWhateverHappenedBefore) {
    MovableManager* m = Manager({{"People", 1}});
    Frames(2);
    ObjectPool* pool = m->references.movableSets[0].movablePools[0].get();
    // Taken straight from the pool, past the manager, so the test has to give it a path itself.
    // That is the path it must be on again after reuse.
    GameObject* go = pool->GetNext();
    go->GetComponent<MovableSplineAdapter>()->SetSpline(m->references.movableSets[0].splines[0].get());
    Frames(1);
    auto* mover = go->GetComponent<MovableAnimation>();
    // Taken by a vorl, then out of play without leaving the trigger (the shaft took it).
    go->GetComponent<FallingObject>()->RaiseFallingStateChanged(true);
    go->transform()->set_position({0, -20, 0});
    // Off and on again is what reuse amounts to. No event ending the fall is raised in between, so
    // the reset has to come from the activation alone.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(mover->IsKinematic());
    // Colliders on children count too: one left solid would push against other bodies while the
    // mover follows its path.
    for (Collider* c : go->GetComponentsInChildren<Collider>()) EXPECT_TRUE(c->isTrigger());
    EXPECT_NE(go->GetComponent<SplineController>()->spline(), nullptr);
    // The template may walk or run, so either animation is right; "Fall" would be left over from
    // the earlier life.
    const std::string walk = mover->AnimatorComponent()->controller()->name;
    EXPECT_TRUE(walk == "Walk" || walk == "Run") << walk;
    EXPECT_TRUE(go->GetComponent<MovableRandomWalk>()->IsWalking());
}

TEST_F(MoversTest, AMoverFarFromEveryVorlAndOutOfSightSleepsAndWakesWhereItsPathTookIt) {
    MovableManager* m = Manager({{"Vehicles", 1}});  // one path from z 0 to 100
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    camObj->AddComponent<Camera>();
    camObj->transform()->set_position({0, 0, 400});  // looking away from the path
    Frames(2);
    GameObject* car = m->references.movableSets[0].movablePools[0]->Slot(0);
    auto* adapter = car->GetComponent<MovableSplineAdapter>();
    auto* ctrl = car->GetComponent<SplineController>();
    auto* collider = car->GetComponent<Collider>();
    Frames(3);
    EXPECT_FALSE(adapter->Asleep()) << "with no vorl there is no match to save work for";

    // Each mover is looked at once every few frames.
    const int look = static_cast<int>(SplineControllerManager::SLEEP_CHECK_FRAMES);
    // About 640 away from the nearest end of the path, far beyond the 20 units that wake the car
    // below.
    Vorl* vorl = MakeVorl({500, 0, 500});
    // A full round of checks, so the car has had its turn whichever frame of the round it falls
    // on.
    Frames(look);
    ASSERT_TRUE(adapter->Asleep());
    EXPECT_FALSE(collider->enabled()) << "asleep, it is out of the physics world";
    const Vector3 stood = car->transform()->position();
    Frames(30);
    // Exact equality is meant: asleep, nothing writes the transform, and the progress is gathered
    // in walkedAsleep instead.
    EXPECT_EQ(car->transform()->position(), stood);
    EXPECT_GT(ctrl->walkedAsleep(), 3.f) << "it walks its path all the same";

    // A vorl comes near: the car wakes at its place on the path, back in the world.
    vorl->transform()->set_position(stood + Vector3(20, 0, 0));
    // The vorl stands 20 from where the car fell asleep, not from where its path has taken it by
    // now; both are near enough to wake it.
    Frames(look);
    EXPECT_FALSE(adapter->Asleep());
    EXPECT_TRUE(collider->enabled());
    Spline* path = ctrl->spline();
    // position() is a share of the path while GetTangent and GetPoint take a distance, hence the
    // product: 0.5 on a path of length 100 asks for the point at 50.
    Vector3 dir = path->GetTangent(ctrl->position() * path->Length());
    // A car driving back has the reverse heading, which also swaps the side its offset lies on.
    // For heading +z the cross product below gives +x, for -z it gives -x.
    if (!ctrl->forward) dir = -dir;
    const Vector3 place = path->GetPoint(ctrl->position() * path->Length()) +
                          Vec3::Normalized(Vec3::Cross(Vec3::up, dir)) * ctrl->offset;
    EXPECT_LT(Vec3::Distance(car->transform()->position(), place), 0.5f);
    // Near its place on the path and more than 3 from where it stopped: the distance walked asleep
    // was applied on waking and not dropped.
    EXPECT_GT(Vec3::Distance(car->transform()->position(), stood), 3.f);

    // Seen by the camera it stays awake, however far the vorls.
    vorl->transform()->set_position({500, 0, 500});
    // The camera keeps its rotation, so standing at z -30 it has the whole path, z 0 to 100, in
    // front of it.
    camObj->transform()->set_position({0, 0, -30});
    Frames(5);
    EXPECT_FALSE(adapter->Asleep());
    camObj->transform()->set_position({0, 0, 400});
    Frames(look);
    ASSERT_TRUE(adapter->Asleep());

    // Back from its pool while asleep: awake, colliders on; on a new path or place it
    // cannot sleep before it stands there.
    car->SetActive(false);
    car->SetActive(true);
    EXPECT_FALSE(adapter->Asleep());
    EXPECT_TRUE(collider->enabled());
    car->transform()->set_position({1000, 1000, 1000});
    adapter->SetInitialPosition(0.5f);
    adapter->SetSpline(m->references.movableSets[0].splines[0].get());
    // Sleep() is called directly and reports whether it took effect. No frame has run since
    // SetSpline to carry the car to its new path, so it has to refuse.
    EXPECT_FALSE(adapter->Sleep()) << "it would sleep where it was put before its path";
}

TEST_F(MoversTest, RotateLoopTurnsAFixedAmountPerFrame) {
    auto* r = GameObject::Create("Ball")->AddComponent<RotateLoop>();
    r->m_Rotation = {0, 3, 0};
    Frames(30);
    // 3 degrees in each of 30 frames make 90, whatever time the frames stand for; the tolerance
    // takes up the rounding of 30 small turns.
    EXPECT_NEAR(r->transform()->eulerAngles().y, 90.f, 1e-2f);
}

TEST_F(MoversTest, ManagersSkipDestroyedEntriesAndRunSegmentsInEveryStep) {
    struct CountingSpline : Spline {};
    SplineControllerManager* scm = SplineControllerManager::Instance.get();
    auto* s = GameObject::Create("Path")->AddComponent<Spline>();
    s->SetPoints({{0, 0, 0}, {0, 0, 10}});
    // A controller without a path registers all the same, which gives the list an entry that can
    // be destroyed.
    auto* gone = GameObject::Create("Gone")->AddComponent<SplineController>();
    Frames(1);
    EXPECT_EQ(scm->segmentList.size(), 1u);
    EXPECT_EQ(scm->controllerList.size(), 1u);
    GameObject::Destroy(gone->gameObject());
    Frames(1);
    // The steps are called by hand so that each one meets the dead entry; touching it would reach
    // into a destroyed object.
    scm->Update();
    scm->LateUpdate();
    scm->FixedUpdate();
    // The path follows its object in each of the three steps.
    s->transform()->set_position({5, 0, 0});
    scm->FixedUpdate();
    // The path starts at its object's origin, so the 5 is purely the object's shift, picked up by
    // one FixedUpdate.
    EXPECT_FLOAT_EQ(s->GetPoint(0).x, 5.f);

    GameObject::Create("LODManager")->AddComponent<LODManager>();
    GameObject* house = GameObject::Create("House");
    MeshRenderer::Add(house, Meshes::Box(), nullptr);
    auto* lod = house->AddComponent<LODGroup>();
    Frames(1);
    EXPECT_NE(house->GetComponent<LODEnabler>(), nullptr) << "the component brings its enabler";
    EXPECT_EQ(LODManager::Instance->lodList.size(), 1u);
    // The group is switched off as a component because the manager does its updates; left on, it
    // would be updated twice.
    EXPECT_FALSE(lod->enabled());
    GameObject::Destroy(house);
    Frames(2);  // the manager's pass over a destroyed entry
    // A destroyed entry is passed over but stays in the list, so the size is still 1.
    EXPECT_EQ(LODManager::Instance->lodList.size(), 1u);
}

TEST_F(MoversTest, LevelOfDetailRunsOnlyForObjectsSeenAtAFineLevelAndPicksAfreshWhenSeen) {
    GameObject::Create("LODManager")->AddComponent<LODManager>();
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    camObj->AddComponent<Camera>();
    GameObject* house = GameObject::Create("House");
    // Three different meshes of almost the same size, so a change of level barely changes the
    // bounds that the next choice is based on.
    auto fine = Meshes::Box(Vector3(2)), coarse = Meshes::Box(Vector3(2.001f)), coarsest = Meshes::Box(Vector3(2.002f));
    MeshRenderer::Add(house, fine, nullptr);
    auto* lod = house->AddComponent<LODGroup>();
    // Ordered from fine to coarse with falling thresholds; the last one is 0, so some level fits
    // however small the house appears.
    lod->levels = {{0.2f, fine}, {0.05f, coarse}, {0.f, coarsest}};
    auto* enabler = house->GetComponent<LODEnabler>();
    ASSERT_NE(enabler, nullptr);

    // Far away in view: coarsest, and the manager leaves it alone.
    house->transform()->set_position({0, 0, 500});
    Frames(2);
    EXPECT_EQ(lod->CurrentLevel(), 2);
    EXPECT_FALSE(enabler->enableLod);
    // Out of view, it is brought close; seen again, it picks its level afresh.
    house->transform()->set_position({0, 0, -500});
    Frames(2);
    house->transform()->set_position({0, 0, 5});
    Frames(2);
    // With enableLod false the manager passes the group over, so without a new choice on becoming
    // visible the house would keep level 2 even at distance 5.
    EXPECT_EQ(lod->CurrentLevel(), 0) << "not left coarse for good";
    EXPECT_TRUE(enabler->enableLod);
    house->transform()->set_position({0, 0, 40});
    Frames(1);
    EXPECT_EQ(lod->CurrentLevel(), 1) << "seen, the manager updates it each frame";
}
