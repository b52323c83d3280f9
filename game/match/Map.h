#pragma once
// A map scene's root: its spawn-point sets and the root of its static ground meshes.
#include <vector>

#include "engine/core/GameObject.h"

// One spawn set: at least as many points as the mode places vorls.
class MapSpawnPoint : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::Transform>> points;
};

class Map : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<MapSpawnPoint>> spawnPoints;
    engine::Ref<engine::GameObject> groundCombine;

    // Absolute rotation about the vertical axis (not added to the present one).
    void Rotate(float degree);
    // The set at spawnIndex modulo the number of sets (the set itself, not a copy).
    const std::vector<engine::Ref<engine::Transform>>& GetSpawnPoints(int spawnIndex) const;
};
