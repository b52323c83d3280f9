#pragma once
// The map records and the map of the next or running match; one for the run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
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

    // Kept across loads; a copy that a reloaded scene brings destroys itself.
    static inline engine::Singleton<MapManager> Instance;
    void Awake() override { Instance.Keep(this); }
    void OnDestroy() override { Instance.Clear(this); }

    const MapRecord& CurrentMap() const { return _currentMap; }
    void SetCurrentMap(MapRecord map) { _currentMap = std::move(map); }
    MapRecord GetMapWithId(const std::string& id) const;
    void SetLastMap(const std::string& id);
    MapRecord GetRandomMap() const;
    void PrepareNextMap(bool forcePirateMap);

private:
    MapRecord _currentMap;
};
