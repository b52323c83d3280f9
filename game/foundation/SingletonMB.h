#pragma once
// A scene component whose single instance per type is found among the loaded scene
// objects on first use (never created) and cached until its object goes.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace QuobixPackages::Tech {

// Readable class name for the log (the mangled name is useless there).
std::string ReadableTypeName(const std::type_info& type);

template <class T>
class SingletonMB : public engine::MonoBehaviour {
public:
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (!_instance) {
            auto all = engine::GameObject::FindObjectsOfType<T>();
            if (all.size() > 1)
                engine::Log::Warning("There is more than one manager of this type in this scene : " +
                                     ReadableTypeName(typeid(T)));
            _instance = all.empty() ? nullptr : all.front();
        }
        return _instance.get();
    }

    static void SetActive(bool _Active) {
        T* instance = Instance();
        if (!instance) {
            engine::Log::Warning("[SingletonMB.SetActive] no " + ReadableTypeName(typeid(T)) + " in the loaded scenes");
            return;
        }
        instance->gameObject()->SetActive(_Active);
    }

    static bool IsQuitting() { return _isQuitting; }

    void OnApplicationQuit() override { _isQuitting = true; }
    void OnDestroy() override { OnDestroySpecific(); }
    virtual void OnDestroySpecific() {}

private:
    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool _isQuitting = false;
};

}  // namespace QuobixPackages::Tech
