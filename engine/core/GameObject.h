#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object at the root of the scene being built (or the active scene).
    // Callback overrides must be public so that AddComponent<T> can see them.
    explicit GameObject(std::string name = "GameObject");
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void set_name(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void set_tag(std::string t) { _tag = std::move(t); }
    bool CompareTag(const std::string& t) const { return _tag == t; }
    int layer() const { return _layer; }
    void set_layer(int layer);

    Transform* transform() const { return _transform; }
    Scene* scene() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), ComputeCallbackFlags<T>());
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->selfDestroyPending()) return p;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* p = dynamic_cast<T*>(c.get()); p && !c->selfDestroyPending()) out.push_back(p);
        return out;
    }
    template <class T> T* GetComponentInParent() const;  // self first, then up; active objects only
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;  // self first
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> void AppendInChildren(bool includeInactive, std::vector<T*>& out) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Deferred to the end of the frame: OnDisable, then OnDestroy, children first.
    static void Destroy(Object* obj);
    static void Destroy(Object* obj, float delaySeconds);
    static void DestroyImmediate(Object* obj);
    // Keeps a root object (or the root of this object) alive across single scene loads.
    static void DontDestroyOnLoad(GameObject* go);

    // Lookups over every loaded scene (active objects only unless asked).
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // Visits every live object of the loaded scenes (roots and their children).
    static void ForEachObject(const std::function<void(GameObject*)>& fn);

    bool destroyPending() const { return _destroyPending; }
    // Counts deactivations, so that routines can tell they were interrupted.
    uint32_t deactivationCount() const { return _deactivations; }
    // Sends a message to every component of this object that overrides it.
    void SendTriggerEnter(Collider* other);
    void SendTriggerStay(Collider* other);
    // Whether a component of this object overrides a callback of the flag (CallbackFlags).
    bool HasCallback(uint32_t flag) const;
    void SendTriggerExit(Collider* other);
    void SendCollisionEnter(const Collision& c);
    void SendCollisionExit(const Collision& c);
    void SendBecameVisible(bool visible);

private:
    friend class Transform;
    friend class World;
    friend class Scene;
    friend class SceneManager;
    friend class Behaviour;
    void AttachComponent(std::unique_ptr<Component> c, uint32_t flags);
public:
    // Components of this object that want became visible/invisible. One engine module
    // (rendering) hears when the count leaves or reaches 0, so that its visibility pass
    // visits only the objects that have a listener, not every renderer.
    int visibilityListeners() const { return _visibilityListeners; }
    using VisibilityListenerHook = void (*)(GameObject* go);
    static void SetVisibilityListenerHook(VisibilityListenerHook fn);

private:
    void UpdateActiveInHierarchy(bool parentActive);
    // Activation: marks the newly active objects first, then wakes them in order.
    void MarkActive(std::vector<Ref<GameObject>>& marked);
    void ActivateComponents();
    // Runs each live component's enable (or disable) step; false once a callback destroyed
    // the object or switched its state back.
    bool SwitchComponents(bool active);
    void NotifyHierarchy();
    void MoveToScene(Scene* s);
    void MarkDestroyPending();
    void DestroyHierarchy();
    void DestroyComponent(Component* c);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    uint32_t _deactivations = 0;
    int _visibilityListeners = 0;
    Scene* _scene = nullptr;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};


template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = _transform; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy() && g != this) continue;
        if (T* p = g->GetComponent<T>()) return p;
    }
    return nullptr;
}
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* c : _transform->children())
        if (T* p = c->gameObject()->template GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}
template <class T> void GameObject::AppendInChildren(bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : _components)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !c->selfDestroyPending()) out.push_back(p);
    for (Transform* c : transform()->children()) c->gameObject()->AppendInChildren(includeInactive, out);
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    // Depth first, self first: one vector, no intermediate lists (animators ask every frame).
    std::vector<T*> out;
    AppendInChildren(includeInactive, out);
    return out;
}
template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachObject([&](GameObject* g) {
        if (found || g->_destroyPending || (!includeInactive && !g->activeInHierarchy())) return;
        found = g->GetComponent<T>();
    });
    return found;
}
template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachObject([&](GameObject* g) {
        if (g->_destroyPending || (!includeInactive && !g->activeInHierarchy())) return;
        for (T* p : g->GetComponents<T>()) out.push_back(p);
    });
    return out;
}

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return _gameObject->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return _gameObject->GetComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::GetComponents() const { return _gameObject->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return _gameObject->GetComponentsInChildren<T>(inc);
}

}  // namespace engine
