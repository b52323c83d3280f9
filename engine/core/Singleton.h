#pragma once
// The one way a component type gets a single instance: a static `Singleton<T>` slot
// named `Instance`, filled by the component's Awake and emptied by its OnDestroy.
//
//   class Referee : public engine::MonoBehaviour {
//   public:
//       static inline engine::Singleton<Referee> Instance;
//       void Awake() override { Instance.Set(this); }
//       void OnDestroy() override { Instance.Clear(this); }
//   };
//
// The slot reads like the object (`Instance->x`, `if (Instance)`) and like a lookup
// (`Instance()`); both are O(1) and never walk the scenes. Pick the filling rule:
//   Set   scene singleton, the newest object to wake is the instance;
//   Join  first come first served, later objects wait in line and take over when it goes;
//   Keep  kept across loads: the first one survives scene loads, a later one destroys itself;
//   GetOrCreate  made on first use, in the active scene or kept across loads.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

template <class T>
class Singleton {
public:
    T* get() const {
        // Objects destroyed without passing Clear (a reset world) drop out here.
        while (!_line.empty() && !_line.front()) _line.erase(_line.begin());
        return _line.empty() ? nullptr : _line.front().get();
    }
    T* operator()() const { return get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    void Set(T* self) { _line.assign(1, Ref<T>(self)); }

    // Returns false when another object already is the instance (`self` waits behind it).
    bool Join(T* self) {
        bool first = get() == nullptr;
        if (std::find(_line.begin(), _line.end(), Ref<T>(self)) == _line.end()) _line.emplace_back(self);
        return first || get() == self;
    }

    // Returns whether `self` is the instance; a duplicate's object is destroyed.
    bool Keep(T* self) {
        T* current = get();
        if (current && current != self) {
            GameObject::Destroy(self->gameObject());
            return false;
        }
        Set(self);
        GameObject::DontDestroyOnLoad(self->gameObject());
        return true;
    }

    // The instance, or a new object `name` carrying a T. It is the instance at once,
    // before its Awake (which a scene being built defers); `init` runs on it once.
    enum class Life { Scene, Run };
    template <class Init>
    T* GetOrCreate(const std::string& name, Life life, Init&& init) {
        if (T* current = get()) return current;
        GameObject* go = GameObject::Create(name);
        if (life == Life::Run) GameObject::DontDestroyOnLoad(go);
        T* made = go->AddComponent<T>();
        Set(made);
        init(made);
        return made;
    }
    T* GetOrCreate(const std::string& name, Life life) {
        return GetOrCreate(name, life, [](T*) {});
    }

    void Clear(T* self) {
        _line.erase(std::remove(_line.begin(), _line.end(), Ref<T>(self)), _line.end());
    }
    void Reset() { _line.clear(); }

private:
    mutable std::vector<Ref<T>> _line;
};

}  // namespace engine
