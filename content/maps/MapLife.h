#pragma once
// The living parts of a map file: the movers' paths and their manager, the event
// match's chests and places, the map extras and the map's theme. Read after the rest
// of the map and built on its root, so that they turn with the map.
#include <string>

#include <nlohmann/json.hpp>

#include "content/maps/MapFile.h"

namespace content::maps {

// Reads "theme", "paths", "eventPlaces", "chests" and "extras"; bad entries are skipped
// with a warning, missing sections leave the map without them.
void ParseLife(const nlohmann::json& j, MapData& d, const std::string& source);

// The managers that run the level-of-detail and path steps; made before any object.
void BuildUpdateManagers(engine::GameObject* root);

// Paths, movers, chests and their places, and the extras, under the map's root.
void BuildLife(engine::GameObject* root, const MapData& d);

}  // namespace content::maps
