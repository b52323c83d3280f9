#pragma once
// Run options of the match: a match of a given mode started on the first home visit
// through the home's own launch (--mode), and the user's vorl driven by a bot brain
// (--autopilot).
#include <optional>
#include <string>

#include "game/match/GameModeManager.h"

class ModeLauncher {
public:
    // Called once by the game binary before the boot scene loads. An empty mode id
    // starts nothing.
    static void Configure(const std::string& modeId, bool autopilot);
    static bool Autopilot();
    static void SetAutopilot(bool on);
    static const std::string& RequestedMode();
    // The map the launched match plays on (--map); empty: the map rule's draw.
    static void SetRequestedMap(const std::string& mapId);
    static const std::string& RequestedMap();
    // Makes the requested map the current one (nothing when none was asked for).
    static void ApplyRequestedMap();
    // The requested mode, once: the first home visit takes it and launches it.
    static std::optional<std::string> TakeFirstVisitMode();
    // The mode record of an id; an unknown id gives the default mode (logged), none
    // when there is neither (logged) or when its scene is not in the build list (logged).
    static GameModeManager::Mode ResolveMode(const std::string& modeId);
    // Sets the mode, keeps the drawn map as the last map and loads the mode's scene.
    // False (logged) when the mode or its scene cannot be found.
    static bool StartMatch(const std::string& modeId);
    // Forgets the request (tests).
    static void Reset();
};
