/*
 * Finds map records by id, falling back to the default one, and sets the current map for the next
 * match from the player's experience or a forced choice.
 */
#include "game/match/MapManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/PlayerData.h"

MapManager::MapRecord MapManager::GetMapWithId(const std::string& id) const {
    for (auto& m : references.maps)
        if (m && m->id == id) return m;
    return references.defaultMap;
}

void MapManager::SetLastMap(const std::string& id) { _currentMap = GetMapWithId(id); }

MapManager::MapRecord MapManager::GetRandomMap() const {
    if (references.maps.empty()) {
        engine::Log::Warning("[MapManager.GetRandomMap] no maps; using the default map");
        return references.defaultMap;
    }
    return references.maps[engine::Random::Range(0, static_cast<int>(references.maps.size()))];
}

// Forcing wins over experience, and ends at the default map when no record has the pirate id. The
// threshold itself is excluded: with 4 points the player gets the default map, with 5 a random
// one.
void MapManager::PrepareNextMap(bool forcePirateMap) {
    if (forcePirateMap) _currentMap = GetMapWithId(PIRATES_MAP_ID);
    else if (PlayerData::Instance()->Xp() > RANDOM_MAP_MIN_XP) _currentMap = GetRandomMap();
    else _currentMap = references.defaultMap;
}
