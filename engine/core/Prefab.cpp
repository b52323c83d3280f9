/*
 * Runs a template's builder inside a World::Batch, or logs an error and returns null if the
 * template has none.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template '" + prefab.name + "' has no builder");
        return nullptr;
    }
    World::Batch batch;
    return prefab.build(parent);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template '" + prefab.name + "' has no builder");
        return nullptr;
    }
    World::Batch batch;
    GameObject* g = prefab.build(parent);
    // A builder may return null. The pose is set while the batch is still open, before any
    // held-back Awake can read it.
    if (g) g->transform()->SetPositionAndRotation(position, rotation);
    return g;
}

}  // namespace engine
