#pragma once
// Templates are builder functions. Instantiate runs one and then every Awake/OnEnable
// of what it built at once, after the builder (and the pose) filled all fields.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

struct Prefab {
    std::string name;
    std::function<GameObject*(Transform* parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
