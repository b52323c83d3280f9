#include "game/match/Map.h"

#include "engine/core/Log.h"

void Map::Rotate(float degree) {
    transform()->set_rotation(engine::Quat::Euler(0.f, degree, 0.f));
}

const std::vector<engine::Ref<engine::Transform>>& Map::GetSpawnPoints(int spawnIndex) const {
    static const std::vector<engine::Ref<engine::Transform>> none;
    int n = static_cast<int>(spawnPoints.size());
    if (n == 0) {
        engine::Log::Error("[Map.GetSpawnPoints] " + name() + " has no spawn sets");
        return none;
    }
    const auto& set = spawnPoints[((spawnIndex % n) + n) % n];
    if (!set) {
        engine::Log::Error("[Map.GetSpawnPoints] a spawn set of " + name() + " is missing");
        return none;
    }
    return set->points;
}
