#pragma once
// Set-up steps the three mode managers share: the loading screen, the map to load, its
// rotation and spawn set, the user's vorl, the bots' skins, the countdown and the camera
// that follows the user.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Routine.h"
#include "game/match/MapParameters.h"

class BaseGameManager;
class Map;
class Vorl;
class UICountdown;
class UILoading;
struct SkinParameters;

namespace MatchSetup {

// A mode scene opened on its own boots the game first: false then, and the scene does nothing.
bool BootIfAlone(const char* who);

// The loading screen before the load: a tip, the current map's picture and the current
// mode's title and description.
void PrepareLoading(UILoading* loading, const std::string& tips);

// What a mode does at each step of the shared loading routine.
struct LoadSteps {
    const char* who = "";
    // The spawn set should hold a point for each of this many vorls (fewer: a warning).
    int vorls = 1;
    // The user's vorl, made on the set's first point (SpawnUser).
    engine::Prefab vorlTemplate;
    int userLayer = 0;
    // Looked up at each step: the panel may be gone by then.
    std::function<UILoading*()> loading;
    // The map scene is in.
    std::function<void()> loaded;
    // The user's vorl is in: the mode takes it and spawns the others on the shuffled set.
    std::function<void(Vorl* user, const std::vector<engine::Ref<engine::Transform>>& points)> spawned;
    // Everything is spawned and the loading screen is full: the countdown may start.
    std::function<void()> ready;
};
// Loads the current map's scene next to the mode scene (the loading bar to 80 %, then
// 90 %), takes its spawn set into `map`, spawns the user, lets the mode spawn the rest,
// fills the bar and hands over a second later. Goes home when there is no map, no spawn
// set or no vorl.
engine::Routine LoadGame(engine::Ref<Map>& map, LoadSteps steps);

// After the load of a mode without an event set-up of its own: the event's objects off
// unless the event runs, then the map's extras.
void PlaceExtras(BaseGameManager& match);

// The countdown 3, 2, 1, a second each, then `start`; the countdown hides half a second later.
engine::Routine Countdown(UICountdown* countdown, std::function<void()> start);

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
