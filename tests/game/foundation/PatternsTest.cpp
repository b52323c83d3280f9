// Scene singletons and the routine host.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "game/foundation/CoroutineManager.h"
#include "game/foundation/SingletonMB.h"
#include "tests/game/foundation/FoundationFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using Quobix::Coroutines::CoroutineManager;

namespace {
// Checks how a component is found as the one instance of its type in a scene, and how a host
// object runs routines handed to it. Referee gives the singleton template a type to search for.
// The two routines report through a pointer to a variable of the test, one by counting its steps
// and one by setting a flag, so that variable has to outlive the routine. The tests advance the
// engine with Frames and then read it.
class Referee : public QuobixPackages::Tech::SingletonMB<Referee> {};

// Never ends by itself, so a count that stands still shows that something outside stopped it.
engine::Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame();
    }
}
engine::Routine Mark(bool* done) {
    *done = true;
    // Makes the function a coroutine although it never waits.
    co_return;
}
}  // namespace

class Patterns : public FoundationTest {};

TEST_F(Patterns, SingletonIsFoundOnceAndWarnsAboutDuplicates) {
    LogCapture log;
    EXPECT_EQ(Referee::Instance(), nullptr);
    // Finding nothing is not remembered: the component created after these two calls is still
    // found.
    EXPECT_EQ(Referee::Instance(), nullptr);
    auto* a = engine::GameObject::Create("A")->AddComponent<Referee>();
    engine::GameObject::Create("B")->AddComponent<Referee>();
    Referee* found = Referee::Instance();
    EXPECT_EQ(found, a);
    EXPECT_EQ(Referee::Instance(), a);
    // Two lookups with two referees present give one warning, so the found instance is kept and
    // not searched for again.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("There is more than one manager of this type in this scene : Referee", LogLevel::Warning));

    engine::GameObject::Destroy(a->gameObject());
    // Gives the destruction a frame to take effect; the lookup must then let go of the dead
    // component and find the one on B.
    Frames(1);
    EXPECT_NE(Referee::Instance(), nullptr);
    EXPECT_NE(Referee::Instance(), a);
}

TEST_F(Patterns, SetActiveOnAMissingSingletonIsLogged) {
    LogCapture log;
    Referee::SetActive(false);
    EXPECT_TRUE(log.Contains("[SingletonMB.SetActive]", LogLevel::Warning));
    auto* r = engine::GameObject::Create("A")->AddComponent<Referee>();
    Referee::SetActive(false);
    EXPECT_FALSE(r->gameObject()->activeSelf());
}

TEST_F(Patterns, OneHostPerSceneAndItDiesWithTheScene) {
    engine::SceneManager::RegisterScene(0, "One", [](engine::Scene&) { engine::GameObject::Create("Root"); });
    engine::SceneManager::RegisterScene(1, "Two", [](engine::Scene&) { engine::GameObject::Create("Root"); });
    engine::SceneManager::LoadScene(0);
    Frames(1);
    CoroutineManager* host = CoroutineManager::Instance();
    EXPECT_EQ(CoroutineManager::Instance(), host);
    EXPECT_EQ(host->gameObject()->name(), "[CoroutineManager]");
    int n = 0;
    host->StartExternalCoroutine(CountFrames(&n));
    // Starting runs the routine up to its first wait, so it counts 1 before any frame has passed.
    // Two frames then make 3.
    EXPECT_EQ(n, 1);
    Frames(2);
    EXPECT_EQ(n, 3);
    engine::SceneManager::LoadScene(1);
    Frames(3);
    // Read after the scene change has had three frames to happen, so that steps made before it do
    // not count against the check.
    int after = n;
    Frames(3);
    EXPECT_EQ(n, after);
    CoroutineManager* next = CoroutineManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject()->scene()->name(), "Two");
    // The old host went with its scene; otherwise there would be two.
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<CoroutineManager>().size(), 1u);
}

TEST_F(Patterns, DelayedStartUsesRealTime) {
    CoroutineManager* host = CoroutineManager::Instance();
    // Stops the scaled clock. A delay measured on it would never end.
    engine::Time::set_timeScale(0);
    bool done = false;
    host->StartExternalCoroutineDelayed(Mark(&done), 2.f);
    // The delay of 2 s has to run out between the 55th and the 65th frame.
    Frames(55);
    EXPECT_FALSE(done);
    Frames(10);
    EXPECT_TRUE(done);
}

TEST_F(Patterns, DelayedStopAndNamedForms) {
    CoroutineManager* host = CoroutineManager::Instance();
    int n = 0;
    auto h = host->StartExternalCoroutine(CountFrames(&n));
    host->StopExternalCoroutineDelayed(h, 0.5f);
    Frames(20);
    EXPECT_FALSE(h.IsRunning());
    LogCapture log;
    // A routine asked for by name cannot be started: the caller gets a handle that is not running,
    // and the error names the routine.
    EXPECT_FALSE(host->StartExternalCoroutine("Download").IsRunning());
    EXPECT_TRUE(log.Contains("Coroutine 'Download' couldn't be started!", LogLevel::Error));
}
