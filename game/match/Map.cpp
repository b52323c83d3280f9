#include "game/match/Map.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

void Map::Rotate(float degree) {
    // The objects turn with their ground: those at rest before stay at rest, instead of
    // the whole city waking to settle again.
    std::vector<engine::Rigidbody*> resting;
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>())
        if (rb->IsSleeping()) resting.push_back(rb);
    transform()->set_rotation(engine::Quat::Euler(0.f, degree, 0.f));
    for (engine::Rigidbody* rb : resting) rb->Sleep();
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
