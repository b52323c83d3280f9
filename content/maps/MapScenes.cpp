// The map scenes, loaded additively into a mode's scene. Each is built from its map
// file, so a map is data.
#include "content/BuildList.h"
#include "content/maps/MapFile.h"

namespace {

void BuildCity(engine::Scene&) { content::maps::BuildMapFromFile(content::ContentDir() + "/maps/City.json", "City"); }
void BuildPirates(engine::Scene&) {
    content::maps::BuildMapFromFile(content::ContentDir() + "/maps/Pirates.json", "Pirates");
}
void BuildFarm(engine::Scene&) { content::maps::BuildMapFromFile(content::ContentDir() + "/maps/Farm.json", "Farm"); }

// The map records name their scenes "MapCity", "MapPirates" and "MapFarm".
content::SceneEntry city(10, "MapCity", BuildCity);
content::SceneEntry pirates(11, "MapPirates", BuildPirates);
content::SceneEntry farm(12, "MapFarm", BuildFarm);

}  // namespace
