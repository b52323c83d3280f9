#pragma once
// Fills the map's paths with people, vehicles and animals when the map starts, and adds
// one mover per set every 1 to 3 seconds while a match runs. Movers come from pools and
// go back to them when a vorl has swallowed them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"

#include "engine/motion/Spline.h"
#include "game/foundation/ObjectPool.h"

class MovableManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<MovableManager> Instance;
    static constexpr int POOL_SIZE = 4;

    struct MovableSet {
        std::string setName = "Set";
        std::vector<engine::Prefab> movableTemplates;
        std::vector<engine::Ref<engine::Spline>> splines;
        float minSpawnTime = 1;
        float maxSpawnTime = 3;
        float SpawnTime = 0;
        std::vector<engine::Ref<ObjectPool>> movablePools;
    };
    struct EditorReferences {
        std::vector<MovableSet> movableSets;
    };
    EditorReferences references;

    void Awake() override { Instance.Set(this); }
    void OnDestroy() override { Instance.Clear(this); }
    void Start() override;
    void Update() override;

    // Movers handed out since the map started: at the start, and during the match.
    int Prespawned() const { return _prespawned; }
    int Spawned() const { return _spawned; }

private:
    void CreatePools(MovableSet& set);
    void Prespawn(MovableSet& set);
    engine::GameObject* Take(MovableSet& set, engine::Spline* spline);
    int _prespawned = 0;
    int _spawned = 0;
};
