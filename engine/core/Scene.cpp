/*
 * Keeps the build list and the loaded scenes, and turns load and unload calls into queued
 * requests. ProcessPendingLoads carries these out through Perform, so the current scene is still
 * there when LoadScene returns. Perform unloads old scenes if asked, creates the new one, runs its
 * builder with that scene as the target for new objects, and then raises the events. All of it
 * shares one SMState, which owns the scenes, so a Scene pointer handed out is valid only until
 * that scene is unloaded.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

void Scene::AddRoot(GameObject* g) { _roots.push_back(g); }
void Scene::RemoveRoot(GameObject* g) {
    auto it = std::find(_roots.begin(), _roots.end(), g);
    if (it != _roots.end()) _roots.erase(it);
}

// Held by raw pointer in pending and deleted by ProcessPendingLoads or Reset. A non-null unload
// makes it an unload request, and the build index and mode are then ignored.
struct SceneManager::Request {
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> op;  // null for a plain load
    Scene* unload = nullptr;             // an unload request
};

namespace {
struct Entry {
    std::string name;
    SceneBuilder builder;
};
struct SMState {
    std::map<int, Entry> build;
    std::vector<std::unique_ptr<Scene>> loaded;
    // Kept apart from loaded, so a Single load does not unload it and the GetScene lookups do not
    // find it.
    std::unique_ptr<Scene> keep = std::make_unique<Scene>("DontDestroyOnLoad", -1, -1);
    Scene* active = nullptr;
    Scene* building = nullptr;
    int nextHandle = 1;
    std::vector<SceneManager::Request*> pending;
    std::vector<std::string> history;
};
SMState& M() {
    static SMState* s = new SMState();
    return *s;
}
}  // namespace

void SceneManager::RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder) {
    M().build[buildIndex] = Entry{name, std::move(builder)};
}
void SceneManager::ClearBuildList() { M().build.clear(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(M().build.size()); }
int SceneManager::BuildIndexOf(const std::string& name) {
    // The map is ordered, so the lowest build index wins when names repeat.
    for (auto& [i, e] : M().build)
        if (e.name == name) return i;
    return -1;
}
std::string SceneManager::NameOfBuildIndex(int buildIndex) {
    auto it = M().build.find(buildIndex);
    return it == M().build.end() ? std::string() : it->second.name;
}

static SceneManager::Request* Enqueue(int buildIndex, LoadSceneMode mode, bool async) {
    auto* r = new SceneManager::Request{buildIndex, mode, async ? std::make_shared<AsyncOperation>() : nullptr, nullptr};
    M().pending.push_back(r);
    return r;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    // Checked here so that the error comes at the call and not when the queue runs.
    if (!M().build.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    Enqueue(buildIndex, mode, false);
}
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return;
    }
    Enqueue(i, mode, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (!M().build.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    return Enqueue(buildIndex, mode, true)->op;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(i, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto* r = new Request{-1, LoadSceneMode::Additive, std::make_shared<AsyncOperation>(), scene};
    M().pending.push_back(r);
    return r->op;
}

Scene* SceneManager::GetActiveScene() { return M().active; }
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded()) return false;
    Scene* old = M().active;
    M().active = scene;
    if (old != scene) activeSceneChanged.Invoke(old, scene);
    return true;
}
int SceneManager::sceneCount() { return static_cast<int>(M().loaded.size()); }
Scene* SceneManager::GetSceneAt(int i) {
    auto& l = M().loaded;
    return i >= 0 && i < static_cast<int>(l.size()) ? l[i].get() : nullptr;
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : M().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : M().loaded)
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}
Scene* SceneManager::DontDestroyOnLoadScene() { return M().keep.get(); }
Scene* SceneManager::TargetScene() {
    SMState& m = M();
    // A running builder's scene comes first, so its objects land there even when another scene is
    // active, as in an additive load.
    if (m.building) return m.building;
    if (m.active) return m.active;
    // Objects made before any scene exists go to an untitled scene, as at engine start.
    auto s = std::make_unique<Scene>("Untitled", -1, m.nextHandle++);
    s->_loaded = true;
    m.active = s.get();
    m.loaded.push_back(std::move(s));
    return m.active;
}
const std::vector<std::string>& SceneManager::loadHistory() { return M().history; }

static void UnloadScene(Scene* s) {
    SMState& m = M();
    // A copy, so RemoveRoot calls during teardown cannot disturb the loop.
    auto roots = s->GetRootGameObjects();
    for (GameObject* g : roots)
        if (Object::Resolve(g->id())) World::DestroyNow(g);
    s->MarkLoaded(false);
    // Raised before the erase below frees the scene, so handlers still get a usable pointer, to a
    // scene already marked as not loaded.
    SceneManager::sceneUnloaded.Invoke(s);
    auto it = std::find_if(m.loaded.begin(), m.loaded.end(), [&](auto& p) { return p.get() == s; });
    if (m.active == s) m.active = nullptr;
    if (it != m.loaded.end()) m.loaded.erase(it);
    if (!m.active && !m.loaded.empty()) m.active = m.loaded.front().get();
}

void SceneManager::Perform(Request& r) {
    SMState& m = M();
    if (r.unload) {
        // The pointer is only compared until it is found, so a scene that an earlier request
        // unloaded is skipped here.
        auto it = std::find_if(m.loaded.begin(), m.loaded.end(), [&](auto& p) { return p.get() == r.unload; });
        if (it != m.loaded.end()) UnloadScene(r.unload);
        return;
    }
    const Entry& e = m.build.at(r.buildIndex);
    if (r.mode == LoadSceneMode::Single) {
        while (!m.loaded.empty()) UnloadScene(m.loaded.back().get());
    }
    auto owned = std::make_unique<Scene>(e.name, r.buildIndex, m.nextHandle++);
    Scene* s = owned.get();
    s->_loaded = true;
    m.loaded.push_back(std::move(owned));
    // Only scenes loaded through here are recorded; the untitled one from TargetScene is not.
    m.history.push_back(e.name);
    // Read after the unloading, so a Single load reports null as the old scene.
    Scene* old = m.active;
    if (r.mode == LoadSceneMode::Single || !m.active) m.active = s;
    {
        // Every Awake/OnEnable of the scene runs after the whole scene is built.
        World::Batch batch;
        // Saved so that a nested build hands the role back. building is restored before the batch
        // closes, so from then on TargetScene no longer returns this scene unless it is the active
        // one.
        Scene* prevBuilding = m.building;
        m.building = s;
        e.builder(*s);
        m.building = prevBuilding;
    }
    if (old != m.active) activeSceneChanged.Invoke(old, m.active);
    sceneLoaded.Invoke(s, r.mode);
}

void SceneManager::ProcessPendingLoads() {
    SMState& m = M();
    if (m.pending.empty()) return;
    // Taken out of the queue first, because a builder or event handler may queue more requests and
    // would otherwise change the vector being looped over.
    auto pending = std::move(m.pending);
    m.pending.clear();
    std::vector<Request*> keep;
    for (Request* r : pending) {
        if (r->op) {
            AsyncOperation& op = *r->op;
            // An async load reports 0.9 after its first frame and completes on a later one.
            if (op._framesWaited == 0 || !op.allowSceneActivation) {
                op._framesWaited++;
                op._progress = 0.9f;
                // Held requests do not block later ones: a plain load queued after a waiting async
                // load is performed first.
                keep.push_back(r);
                continue;
            }
            Perform(*r);
            op._progress = 1.f;
            // Set before the callback so that handlers see a finished operation. The shared op
            // outlives the request deleted below if the caller kept it.
            op._done = true;
            op.completed.Invoke(&op);
        } else {
            Perform(*r);
        }
        delete r;
    }
    // Requests made while loading run at the end of the next frame.
    for (Request* r : m.pending) keep.push_back(r);
    m.pending = std::move(keep);
}

// Returns to an empty state but keeps the build list, the event subscribers and nextHandle, so
// handles are not reused. Dropped async operations are neither marked done nor notified.
void SceneManager::Reset() {
    SMState& m = M();
    for (Request* r : m.pending) delete r;
    m.pending.clear();
    while (!m.loaded.empty()) UnloadScene(m.loaded.back().get());
    auto roots = m.keep->GetRootGameObjects();
    for (GameObject* g : roots)
        if (Object::Resolve(g->id())) World::DestroyNow(g);
    World::DestroyAll();
    m.active = nullptr;
    m.building = nullptr;
    m.history.clear();
}

}  // namespace engine
