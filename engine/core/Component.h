#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class RoutineHandle;

// Which callbacks a component type overrides; found at AddComponent<T> time so that
// components that do not override a per-frame callback cost nothing per frame.
enum CallbackFlags : uint32_t {
    CB_Awake = 1u << 0,
    CB_OnEnable = 1u << 1,
    CB_Start = 1u << 2,
    CB_Update = 1u << 3,
    CB_LateUpdate = 1u << 4,
    CB_FixedUpdate = 1u << 5,
    CB_OnDisable = 1u << 6,
    CB_OnDestroy = 1u << 7,
    CB_Trigger = 1u << 8,
    CB_Collision = 1u << 9,
    CB_Visibility = 1u << 10,
    CB_Application = 1u << 11,
    CB_Hierarchy = 1u << 12,
    CB_TriggerStay = 1u << 13,  // OnTriggerStay itself: most trigger listeners only want enter and exit
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Engine callbacks. Override the ones the component needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Engine-side notifications (layer, tag, parent or active state changed).
    virtual void OnLayerChanged() {}
    virtual void OnTransformParentChanged() {}

    // Behaviours can be switched off; plain components are always enabled.
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    uint32_t callbackFlags() const { return _flags; }
    bool awoken() const { return _awoken; }
    // Destroy was called on it or on its object this frame.
    bool destroyPending() const;
    bool selfDestroyPending() const { return _destroyPending; }
    bool started() const { return _started || !(_flags & CB_Start); }

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
    uint32_t _flags = 0;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _destroyPending = false;
    int _listSlot[3] = {-1, -1, -1};  // positions in the world's update lists
};

// A component that can be enabled and disabled and can run routines.
class Behaviour : public Component {
public:
    bool enabled() const { return _enabled; }
    void set_enabled(bool on);
    bool IsEnabledSelf() const override { return _enabled; }

    // Routines owned by this behaviour: they end when its object is deactivated or destroyed.
    // Include engine/routine/Routine.h to call these.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

private:
    bool _enabled = true;
};

// The game's scripts derive from this, as from the engine's script base.
class MonoBehaviour : public Behaviour {};

template <class T>
constexpr uint32_t ComputeCallbackFlags() {
    uint32_t f = 0;
    // A member pointer's class is the most derived class that declares it, so a type
    // that does not override a callback still names Component's.
    if constexpr (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>) f |= CB_Awake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) f |= CB_OnEnable;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) f |= CB_Start;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) f |= CB_Update;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) f |= CB_LateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) f |= CB_FixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) f |= CB_OnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) f |= CB_OnDestroy;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider*)> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider*)>)
        f |= CB_Trigger;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider*)>) f |= CB_TriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), void (Component::*)(const Collision&)>)
        f |= CB_Collision;
    if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
        f |= CB_Visibility;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)> ||
                  !std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)> ||
                  !std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
        f |= CB_Application;
    if constexpr (!std::is_same_v<decltype(&T::OnLayerChanged), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::OnTransformParentChanged), void (Component::*)()>)
        f |= CB_Hierarchy;
    return f;
}

}  // namespace engine

// Template members are defined in GameObject.h; include that to use them.
