#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class AsyncOperation;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: its root objects. Scenes are built by builder functions.
class Scene {
public:
    Scene(std::string name, int buildIndex, int handle) : _name(std::move(name)), _buildIndex(buildIndex), _handle(handle) {}
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }
    void MarkLoaded(bool loaded) { _loaded = loaded; }  // scene manager only

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject* g);
    void RemoveRoot(GameObject* g);
    std::string _name;
    int _buildIndex;
    int _handle;
    bool _loaded = false;
    std::vector<GameObject*> _roots;
};

using SceneBuilder = std::function<void(Scene&)>;

// A scene load in progress. `progress` goes 0 -> 0.9 -> 1; the scene is in place when done.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // When false, the load stops at 0.9 until it is set back to true.
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class SceneManager;
    float _progress = 0.f;
    bool _done = false;
    int _framesWaited = 0;
};

class SceneManager {
public:
    // The build list: index and name of each scene and the function that builds it.
    static void RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder);
    static void ClearBuildList();
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);  // -1 when not in the build list
    static std::string NameOfBuildIndex(int buildIndex);

    // Loads take effect at the end of the frame.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int i);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* DontDestroyOnLoadScene();
    // The scene new objects go to: the one being built, else the active scene.
    static Scene* TargetScene();

    static Event<Scene*, LoadSceneMode> sceneLoaded;
    static Event<Scene*> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;

    // Names of every scene loaded so far, in order (the run report lists them).
    static const std::vector<std::string>& loadHistory();

    // Called by the frame loop at the end of each frame.
    static void ProcessPendingLoads();
    // Unloads everything, the kept objects too (tests and shutdown).
    static void Reset();

    struct Request;

private:
    static void Perform(Request& r);
};

}  // namespace engine
