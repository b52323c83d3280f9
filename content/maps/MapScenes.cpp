// The map scenes, loaded additively into a mode's scene. Each is built from its map
// file, so a map is data.
#include "content/BuildList.h"
#include "content/maps/MapFile.h"

namespace {

void BuildCity(engine::Scene&) { content::maps::BuildMapFromFile(content::ContentDir() + "/maps/City.json", "City"); }

// The map record names its scene "MapCity".
content::SceneEntry city(10, "MapCity", BuildCity);

}  // namespace
