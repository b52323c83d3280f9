#pragma once
// A scene component with one instance per type. The first object of the type to wake
// is the instance; another one that wakes while it lives is reported and waits in line,
// taking over when the first goes. The lookup never creates one. Subclasses that
// override Awake or OnDestroy call these first.
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

namespace QuobixPackages::Tech {

// Readable class name for the log (the mangled name is useless there).
std::string ReadableTypeName(const std::type_info& type);

template <class T>
class SingletonMB : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<T> Instance;

    static void SetActive(bool _Active) {
        T* instance = Instance();
        if (!instance) {
            engine::Log::Warning("[SingletonMB.SetActive] no " + ReadableTypeName(typeid(T)) + " in the loaded scenes");
            return;
        }
        instance->gameObject()->SetActive(_Active);
    }

    static bool IsQuitting() { return _isQuitting; }

    void Awake() override {
        if (!Instance.Join(static_cast<T*>(this)))
            engine::Log::Warning("There is more than one manager of this type in this scene : " +
                                 ReadableTypeName(typeid(T)));
    }
    void OnApplicationQuit() override { _isQuitting = true; }
    void OnDestroy() override {
        Instance.Clear(static_cast<T*>(this));
        OnDestroySpecific();
    }
    virtual void OnDestroySpecific() {}

private:
    static inline bool _isQuitting = false;
};

}  // namespace QuobixPackages::Tech
