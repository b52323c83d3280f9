/*
 * Tests scene loading through registered builders that each create one named object, so finding
 * that object tells which scene is loaded. A load call queues work, and the frames run afterwards
 * carry it out; assertions before and after those frames pin down the timing. Single loads replace
 * the current content, additive ones add to it, and async ones hand back an operation to watch.
 */
#include "Fixture.h"

#include "engine/routine/Routine.h"

using namespace engine;

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::RegisterScene(0, "Boot", [](Scene&) { GameObject::Create("bootObject"); });
        SceneManager::RegisterScene(1, "Home", [](Scene&) { GameObject::Create("homeObject"); });
        SceneManager::RegisterScene(2, "Map", [](Scene&) { GameObject::Create("mapObject"); });
    }
};

TEST_F(Scenes, LoadTakesEffectAtEndOfFrameAndSingleLoadReplacesEverythingButKeptObjects) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    Frames(1);
    ASSERT_NE(GameObject::Find("bootObject"), nullptr);
    auto* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer would dangle.
    Ref<GameObject> bootRef(GameObject::Find("bootObject"));
    SceneManager::LoadScene("Home");
    Frames(1);
    EXPECT_FALSE(bootRef);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_NE(GameObject::Find("homeObject"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");
    // The kept object survives in a scene of its own that is not counted here.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::loadHistory(), (std::vector<std::string>{"Boot", "Home"}));
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesItsObjects) {
    SceneManager::LoadScene(1);
    Frames(1);
    SceneManager::LoadScene(2, LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");
    Scene* map = SceneManager::GetSceneByName("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(GameObject::Find("mapObject")->scene(), map);
    auto op = SceneManager::UnloadSceneAsync(map);
    Frames(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("mapObject"), nullptr);
    EXPECT_NE(GameObject::Find("homeObject"), nullptr);
}

TEST_F(Scenes, AsyncLoadReportsProgressAndFinishesOnALaterFrame) {
    SceneManager::LoadScene(0);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    int completions = 0;
    op->completed.Subscribe([&](AsyncOperation*) { ++completions; });
    EXPECT_FLOAT_EQ(op->progress(), 0.f);
    Frames(1);
    EXPECT_FALSE(op->isDone());
    // Loading stops at 0.9 until activation, and the old scene's objects are still there at this
    // point.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_NE(GameObject::Find("bootObject"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(GameObject::Find("homeObject"), nullptr);
}

TEST_F(Scenes, AsyncLoadHeldBackByAllowSceneActivation) {
    auto op = SceneManager::LoadSceneAsync(1);
    // Set before the first frame; left true, the load would finish after two frames, well within
    // the five run here.
    op->allowSceneActivation = false;
    Frames(5);
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(Scenes, RoutineAwaitsAnAsyncLoad) {
    struct Loader : MonoBehaviour {
        bool done = false;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync(2, LoadSceneMode::Additive);
            // The lambda copies the operation, so the condition can still be polled while the
            // routine is suspended across frames.
            co_await WaitUntil([op] { return op->isDone(); });
            done = GameObject::Find("mapObject") != nullptr;
        }
    };
    auto* keeper = GameObject::Create("loader");
    GameObject::DontDestroyOnLoad(keeper);
    auto* l = keeper->AddComponent<Loader>();
    l->StartCoroutine(l->Load());
    Frames(4);
    EXPECT_TRUE(l->done);
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash) {
    LogCapture log;
    SceneManager::LoadScene(42);
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    Frames(1);
    // One error each for the unknown index, the unknown name and the unknown async index; the
    // extra frame adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}
