#pragma once
// The map records and the map of the next or running match; one for the run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/match/MapParameters.h"

class MapManager : public engine::MonoBehaviour {
public:
    static constexpr const char* PIRATES_MAP_ID = "Pirates";
    // Above this many experience points the home screen draws a random map.
    static constexpr int RANDOM_MAP_MIN_XP = 4;
    using MapRecord = std::shared_ptr<const MapParameters>;

    struct EditorReferences {
        MapRecord defaultMap;
        std::vector<MapRecord> maps;
    };
    EditorReferences references;

    static MapManager* Instance();
    void Awake() override;

    const MapRecord& CurrentMap() const { return _currentMap; }
    void SetCurrentMap(MapRecord map) { _currentMap = std::move(map); }
    MapRecord GetMapWithId(const std::string& id) const;
    void SetLastMap(const std::string& id);
    MapRecord GetRandomMap() const;
    void PrepareNextMap(bool forcePirateMap);

private:
    MapRecord _currentMap;
    static inline engine::Ref<MapManager> _instance;
};
