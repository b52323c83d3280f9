#pragma once
// Maps are data: a map file describes the ground, streets and blocks, the invisible
// walls, the fall-back floor, the spawn sets and every swallowable object. This reads
// such a file and builds the map scene's objects from it.
#include <optional>
#include <string>
#include <vector>

#include "content/templates/city/CityTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace content::maps {

struct BoxData {
    engine::Vector3 center{0};
    engine::Vector3 size{1};
    engine::Color color = engine::Color::white();
    std::string kind;  // blocks: "downtown", "commercial", "residential", "park"
};

struct ObjectData {
    std::string templateName;
    engine::Vector3 position{0};
    float rotationY = 0;
    int variant = 0;
    city::ObjectFields fields;
};

// A path of the moving city objects: "People", "Vehicles" or "Animals".
struct PathData {
    std::string set;
    std::vector<engine::Vector3> points;
    bool closed = false;
};

// Where the map extras stand.
struct ExtrasData {
    std::vector<engine::Vector3> factories, feverBalls, corkCannons, chaseBalls;
};

struct MapData {
    std::string id;
    std::string theme = "city";  // "city", "pirates" or "scifi"
    float extent = 0;
    BoxData ground;
    std::vector<BoxData> streets;
    std::vector<BoxData> blocks;
    std::vector<BoxData> walls;
    BoxData fallback;
    std::vector<std::vector<engine::Vector3>> spawnSets;
    std::vector<ObjectData> objects;
    std::vector<PathData> paths;
    std::vector<engine::Vector3> eventPlaces;  // where the event match's chests may stand
    int chests = 0;
    ExtrasData extras;
};

// The smallest spawn set a map must offer (battle royale places 20 vorls).
inline constexpr size_t MIN_SPAWN_POINTS = 20;

// Parses a map. Entries that are malformed are skipped with a warning; a text that is
// not a map (not JSON, no ground, no usable spawn set) gives nothing, with an error.
std::optional<MapData> ParseMap(const std::string& text, const std::string& source);
std::optional<MapData> LoadMapFile(const std::string& path);

// A flat square with walls, a fall-back floor and one ring of spawn points: what a
// match plays on when its map file cannot be read.
MapData FallbackMap(const std::string& id);

// Builds the map under a new root object named after the map, with its Map component.
engine::GameObject* BuildMap(const MapData& data);

// Reads the file and builds it, or builds the fall-back map when the file is unusable.
engine::GameObject* BuildMapFromFile(const std::string& path, const std::string& id);

}  // namespace content::maps
