/*
 * Hands out inactive copies of a template from a vector of slots and adds slots when its probes
 * find none free. GetNext is the way in: it fills an empty pool through Reallocate, walks the
 * slots from _index, and activates the object it returns. There is no free list; a slot counts as
 * free when its object is inactive, so deactivating an object is enough to return it.
 */
#include "game/foundation/ObjectPool.h"

#include "engine/core/Log.h"

namespace {
// After this many growths without a free probed slot, scan every slot instead.
constexpr int MAX_GROWTHS_PER_CALL = 8;
}

void ObjectPool::Start() {
    if (_pool.empty()) Reallocate();
}

int ObjectPool::GrowthStep() {
    if (reallocationSize > 0) return reallocationSize;
    // A growth of 0 would never hand out an object.
    if (!_warnedGrowth) {
        engine::Log::Warning("[ObjectPool.Reallocate] reallocationSize " + std::to_string(reallocationSize) +
                             " of " + name() + " grows nothing; growing by 1");
        _warnedGrowth = true;
    }
    return 1;
}

engine::GameObject* ObjectPool::CreatePoolObject() {
    engine::GameObject* go = template_ ? engine::Instantiate(template_, transform()) : nullptr;
    if (!go) {
        engine::Log::Warning("[ObjectPool.CreatePoolObject] " + name() + " has no template; adding an empty object");
        go = engine::GameObject::Create("Pool Object", transform());
    }
    // New objects must start inactive, or the probes would count them as taken and GetNext would
    // keep growing the pool.
    go->SetActive(false);
    return go;
}

void ObjectPool::Reallocate() {
    if (_pool.empty()) {
        int size = initialSize > 0 ? initialSize : 0;
        _pool.resize(size);
        for (int i = 0; i < size; ++i) {
            engine::GameObject* go = CreatePoolObject();
            go->set_name("Pool Object " + std::to_string(i));
            _pool[i] = go;
        }
        if (size == 0) {
            // An empty first fill still has to give the pool its first slots.
            int grow = GrowthStep();
            _pool.resize(grow);
            for (int i = grow - 1; i >= 0; --i) {
                engine::GameObject* go = CreatePoolObject();
                go->set_name("Pool Object " + std::to_string(i));
                _pool[i] = go;
            }
        }
    } else {
        int old = static_cast<int>(_pool.size());
        int grow = GrowthStep();
        _pool.resize(old + grow);
        for (int i = old + grow - 1; i >= old; --i) {
            engine::GameObject* go = CreatePoolObject();
            go->set_name("Pool Object " + std::to_string(i));
            _pool[i] = go;
        }
    }
    _poolSize = static_cast<int>(_pool.size());
}

engine::GameObject* ObjectPool::GetNext() {
    for (int growths = 0;; ++growths) {
        // The probe loop below starts at i = 1 and would not run at all for one slot, so the pool
        // first grows to at least two.
        if (_poolSize < 2) {
            Reallocate();
            continue;
        }
        if (growths > MAX_GROWTHS_PER_CALL) {
            // The full scan looks at each slot once; if all are taken, the growth below adds
            // inactive ones for the next pass to find.
            for (int i = 0; i < _poolSize; ++i)
                if (_pool[i] && !_pool[i]->activeSelf()) {
                    _index = i;
                    _pool[i]->SetActive(true);
                    return _pool[i].get();
                }
        } else {
            // Accumulating steps probe triangular offsets from the last slot handed out.
            for (int i = 1; i < _poolSize; ++i) {
                // With five slots and _index at -1 the probes land on 0, 2, 0 and 4, so a free
                // slot 1 or 3 is passed over and the pool grows instead.
                _index = ((_index + i) % _poolSize + _poolSize) % _poolSize;
                engine::GameObject* go = _pool[_index].get();
                if (!go) {
                    // A copy destroyed from outside: refill its slot.
                    go = CreatePoolObject();
                    go->set_name("Pool Object " + std::to_string(_index));
                    _pool[_index] = go;
                }
                if (!go->activeSelf()) {
                    go->SetActive(true);
                    return go;
                }
            }
        }
        Reallocate();
    }
}

// Objects that callers still use go inactive too. _index stays, so probing goes on from the last
// slot handed out.
void ObjectPool::ResetAll() {
    for (auto& r : _pool)
        if (r) r->SetActive(false);
}
