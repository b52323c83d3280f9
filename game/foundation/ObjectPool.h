#pragma once
// A pool of inactive copies of a template object. Handed-out objects are active; the
// caller gives one back by deactivating it.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

class ObjectPool : public engine::MonoBehaviour {
public:
    // The object the pool copies ("template" is a keyword here).
    engine::Prefab template_;
    int initialSize = 24;
    int reallocationSize = 24;

    void Start() override;
    void Reallocate();
    engine::GameObject* GetNext();
    template <class M> M* GetNext() {
        engine::GameObject* go = GetNext();
        return go ? go->GetComponent<M>() : nullptr;
    }
    void ResetAll();
    engine::GameObject* CreatePoolObject();

    int PoolSize() const { return _poolSize; }
    int Index() const { return _index; }
    engine::GameObject* Slot(int i) const { return i >= 0 && i < _poolSize ? _pool[i].get() : nullptr; }

private:
    int GrowthStep();
    std::vector<engine::Ref<engine::GameObject>> _pool;
    int _poolSize = 0;
    int _index = -1;
    bool _warnedGrowth = false;
};
