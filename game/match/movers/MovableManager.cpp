/*
 * Supplies the map's paths with pooled movers. Start first builds the pools of each set and then
 * fills the paths, and Update adds movers on a timer that each set keeps for itself. Both ways go
 * through Take, which draws a pool at random, puts the mover at a random place on the given path
 * and returns null when it has none to give.
 */
#include "game/match/movers/MovableManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/foundation/ObjectPool.h"
#include "game/match/BaseGameManager.h"
#include "game/match/movers/MovableSplineAdapter.h"

namespace {
engine::Spline* AnySpline(const MovableManager::MovableSet& set) {
    // Null for a set without paths; Take answers that with no mover.
    if (set.splines.empty()) return nullptr;
    return set.splines[engine::Random::Range(0, static_cast<int>(set.splines.size()))].get();
}
}  // namespace

void MovableManager::Start() {
    for (MovableSet& set : references.movableSets) {
        CreatePools(set);
        // SpawnTime is a point on the game clock, not a countdown. With a minimum of 1 and a match
        // that begins at 5, the first spawn comes in the match's first Update.
        set.SpawnTime = set.minSpawnTime;
    }
    for (MovableSet& set : references.movableSets) Prespawn(set);
    // Disabling only ends the timed supply in Update; the movers placed by Prespawn stay.
    if (BaseGameManager* m = BaseGameManager::Instance.get(); m && !m->SpawnInfiniteMovableElements()) set_enabled(false);
}

void MovableManager::CreatePools(MovableSet& set) {
    set.movablePools.clear();
    for (const engine::Prefab& t : set.movableTemplates) {
        // Null templates get no pool, so indexes in movablePools need not match those in
        // movableTemplates.
        if (!t) continue;
        engine::GameObject* go = engine::GameObject::Create("Pool " + t.name, transform());
        auto* pool = go->AddComponent<ObjectPool>();
        pool->template_ = t;
        pool->initialSize = POOL_SIZE;
        pool->reallocationSize = POOL_SIZE;
        set.movablePools.emplace_back(pool);
    }
}

engine::GameObject* MovableManager::Take(MovableSet& set, engine::Spline* spline) {
    if (set.movablePools.empty() || !spline) return nullptr;
    ObjectPool* pool = set.movablePools[engine::Random::Range(0, static_cast<int>(set.movablePools.size()))].get();
    engine::GameObject* go = pool ? pool->GetNext() : nullptr;
    if (!go) return nullptr;
    // Out of sight until its follower moves it.
    go->transform()->set_position(engine::Vector3(1000, 1000, 1000));
    if (auto* adapter = go->GetComponent<MovableSplineAdapter>()) {
        // The place is a fraction of the path, so movers that share a path start spread along it.
        adapter->SetInitialPosition(engine::Random::Range(0.f, 1.f));
        adapter->SetSpline(spline);
    }
    return go;
}

void MovableManager::Prespawn(MovableSet& set) {
    auto take = [&](engine::Spline* s) {
        if (Take(set, s)) ++_prespawned;
    };
    // The set's name chooses the filling, by exact match: zero to three movers on each path for
    // People, one on each for Vehicles, one in all for Animals. A set with another name starts
    // empty but is still served by Update.
    if (set.setName == "People") {
        for (const auto& s : set.splines) {
            const int n = engine::Random::Range(0, 4);
            for (int i = 0; i < n; ++i) take(s.get());
        }
    } else if (set.setName == "Vehicles") {
        for (const auto& s : set.splines) take(s.get());
    } else if (set.setName == "Animals") {
        take(AnySpline(set));
    }
}

void MovableManager::Update() {
    BaseGameManager* m = BaseGameManager::Instance.get();
    if (!m || !m->HasGameStarted() || m->HasGameEnded()) return;
    const float now = engine::Time::time();
    for (MovableSet& set : references.movableSets) {
        if (now - set.SpawnTime <= 0) continue;
        if (Take(set, AnySpline(set))) ++_spawned;
        // Counted from now and not from the missed time, so a long wait brings one mover and no
        // burst: at 12.0 a draw of 2.4 sets 14.4. It also moves on when Take gave nothing, so a
        // failed spawn is not tried again every frame.
        set.SpawnTime = now + engine::Random::Range(set.minSpawnTime, set.maxSpawnTime);
    }
}
