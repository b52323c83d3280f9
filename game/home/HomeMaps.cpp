/*
 * Has the map manager prepare the next map, then shows its preview; without a manager every
 * preview is hidden.
 */
#include "game/home/HomeMaps.h"

#include "game/match/MapManager.h"

void HomeMaps::Start() {
    MapManager* manager = MapManager::Instance();
    if (manager) manager->PrepareNextMap(false);
    for (MapReference& m : maps)
        if (m.mapObject) m.mapObject->SetActive(manager && m.mapParameters && m.mapParameters == manager->CurrentMap());
}
