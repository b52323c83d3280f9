// The one singleton helper: scene singletons, first-come lines, kept-across-loads
// singletons and singletons made on first use.
#include <gtest/gtest.h>

#include "engine/core/Singleton.h"
#include "tests/engine/core/Fixture.h"

using engine::GameObject;
using engine::SceneManager;

namespace {
// Scene singleton: Set replaces the current instance at each Awake, so the newest one wins, and
// Clear leaves the instance empty when the current one is destroyed.
struct Scoreboard : engine::MonoBehaviour {
    static inline engine::Singleton<Scoreboard> Instance;
    void Awake() override { Instance.Set(this); }
    void OnDestroy() override { Instance.Clear(this); }
};
// Join puts the object in a line and returns whether it came first; Clear takes it out, and the
// next in line becomes the instance.
struct Referee : engine::MonoBehaviour {
    static inline engine::Singleton<Referee> Instance;
    bool joinedFirst = false;
    void Awake() override { joinedFirst = Instance.Join(this); }
    void OnDestroy() override { Instance.Clear(this); }
};
// Keep moves the first object to the scene that survives loads; a later one finds the place taken
// and is destroyed, so Instance doesn't change.
struct Registry : engine::MonoBehaviour {
    static inline engine::Singleton<Registry> Instance;
    void Awake() override { Instance.Keep(this); }
    void OnDestroy() override { Instance.Clear(this); }
};
// Has no Awake or OnDestroy of its own, so its instance is managed through GetOrCreate alone;
// loads counts the runs of the setup callback.
struct Store : engine::MonoBehaviour {
    static inline engine::Singleton<Store> Instance;
    int loads = 0;
};
}  // namespace

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, SceneSingletonIsSetWhenItWakesAndClearedWhenDestroyed) {
    EXPECT_EQ(Scoreboard::Instance(), nullptr);
    auto* a = GameObject::Create("A")->AddComponent<Scoreboard>();
    EXPECT_EQ(Scoreboard::Instance(), a);
    // Found without a search: a scene walk would skip an inactive object.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::FindObjectOfType<Scoreboard>(), nullptr);
    EXPECT_EQ(Scoreboard::Instance.get(), a);
    // Set in Awake, not at creation: an object whose Awake is still deferred is not it.
    {
        // Closing this block ends the batch, which is when the deferred Awake runs and the new
        // object takes over.
        engine::World::Batch batch;
        GameObject::Create("Later")->AddComponent<Scoreboard>();
        EXPECT_EQ(Scoreboard::Instance(), a);
    }
    auto* later = Scoreboard::Instance();
    EXPECT_NE(later, a) << "the newest object to wake is the instance";
    GameObject::Destroy(later->gameObject());
    Frames(1);
    EXPECT_FALSE(Scoreboard::Instance) << "cleared by its OnDestroy, not handed back to an older one";
}

TEST_F(SingletonTest, AJoinedLineKeepsTheFirstAndHandsOverWhenItGoes) {
    auto* first = GameObject::Create("First")->AddComponent<Referee>();
    auto* second = GameObject::Create("Second")->AddComponent<Referee>();
    EXPECT_TRUE(first->joinedFirst);
    EXPECT_FALSE(second->joinedFirst);
    EXPECT_EQ(Referee::Instance(), first);
    GameObject::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(Referee::Instance(), second);
}

TEST_F(SingletonTest, AKeptSingletonSurvivesLoadsAndADuplicateDestroysItself) {
    SceneManager::RegisterScene(0, "Boot", [](engine::Scene&) { GameObject::Create("Registry")->AddComponent<Registry>(); });
    // Both scenes build a Registry, so each load after the first creates a second copy beside the
    // kept one.
    SceneManager::RegisterScene(1, "Home", [](engine::Scene&) { GameObject::Create("Registry")->AddComponent<Registry>(); });
    SceneManager::LoadScene(0);
    Frames(1);
    Registry* kept = Registry::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
    SceneManager::LoadScene(1);
    Frames(2);
    EXPECT_EQ(Registry::Instance(), kept);
    EXPECT_EQ(GameObject::FindObjectsOfType<Registry>().size(), 1u) << "the home scene's copy destroyed itself";
    // Boot's builder runs again here, although the kept instance came from it, and makes another
    // duplicate.
    SceneManager::LoadScene(0);
    Frames(2);
    EXPECT_EQ(Registry::Instance(), kept);
    EXPECT_EQ(GameObject::FindObjectsOfType<Registry>().size(), 1u);
}

TEST_F(SingletonTest, MadeOnFirstUseOnceAndInTheChosenLifetime) {
    auto load = [](Store* s) { ++s->loads; };
    Store* made = Store::Instance.GetOrCreate("[STORE]", engine::Singleton<Store>::Life::Run, load);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->loads, 1);
    EXPECT_EQ(made->gameObject()->name(), "[STORE]");
    EXPECT_EQ(made->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
    // An existing instance is returned as it is: the callback isn't run again, so loads stays at
    // 1.
    EXPECT_EQ(Store::Instance.GetOrCreate("[STORE]", engine::Singleton<Store>::Life::Run, load), made);
    EXPECT_EQ(made->loads, 1);
    // The lifetime is applied at creation, so the old object has to go before Life::Scene can have
    // an effect.
    GameObject::Destroy(made->gameObject());
    Frames(1);
    Store* next = Store::Instance.GetOrCreate("[STORE]", engine::Singleton<Store>::Life::Scene, load);
    EXPECT_NE(next->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
}
