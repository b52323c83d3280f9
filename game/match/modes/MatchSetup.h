#pragma once
// Set-up steps the battle royale and the speed run share: the map to load, its rotation
// and spawn set, the user's vorl, the bots' skins and the camera that follows the user.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/match/MapParameters.h"

class Map;
class Vorl;
struct SkinParameters;

namespace MatchSetup {

// The current map's record, the default one when the current cannot be loaded; null
// (logged) when no map scene can be loaded at all.
std::shared_ptr<const MapParameters> MapToLoad(const char* who);
// Rotates the loaded map by a quarter turn drawn at random and returns one spawn set,
// shuffled; empty (logged) when the scene has no map or no points.
std::vector<engine::Ref<engine::Transform>> TakeSpawnSet(const char* who, engine::Ref<Map>& found);
// The user's vorl from the template at `at`: name, controller (the autopilot's when it
// drives), id 0, pseudo, skin, level (the bigger start once), layer, rank, camera and
// see-through target. Null when the template builds no vorl.
Vorl* SpawnUser(const engine::Prefab& vorlTemplate, const engine::Vector3& at, int layerIndex, const char* who);
// Skins bots may wear, without the user's, shuffled.
std::vector<std::shared_ptr<SkinParameters>> BotSkins();
// The camera distance and height that follow the user's level in the solo and royale modes.
void FollowLevel(int level);
// Back home after a set-up that cannot go on.
void ReturnHome(const char* who, const std::string& why);

}  // namespace MatchSetup
