#pragma once
// The object world: owns every game object, runs the per-frame callback lists and
// the deferred destroys. One per process.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class World {
public:
    // Awake/OnEnable of objects made inside a batch wait until the outermost batch
    // ends, so builders can fill every field first (scene loads, Instantiate).
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    // Deferred destroys whose time has come, then the end-of-frame destroy queue.
    static void ProcessDestroys();
    // Calls fn on every component overriding an application callback.
    static void ForEachApplicationListener(const std::function<void(Component*)>& fn);

    static int liveObjectCount();
    static int updateListSize();

    // Engine internals.
    static void Adopt(GameObject* go);
    static void Release(GameObject* go);
    static void ActivateComponent(Component* c);
    static void DeactivateComponent(Component* c);
    static void QueueDestroy(Object* o, float delay);
    static void DestroyNow(Object* o);
    static bool InBatch();
    static void DeferActivation(Component* c);
    // Destroys every object (tests and shutdown).
    static void DestroyAll();
    static void SetSlot(Component* c, int which, int slot);
};

}  // namespace engine
