/*
 * Looks a mode record up by id, the default standing in for an unknown one, and tests the current
 * mode for "Event".
 */
#include "game/match/GameModeManager.h"

GameModeManager::Mode GameModeManager::GetModeWithId(const std::string& id) const {
    for (auto& m : references.gameModes)
        if (m && m->id == id) return m;
    return references.defaultMode;
}

void GameModeManager::SetLastMode(const std::string& id) { _currentMode = GetModeWithId(id); }

bool GameModeManager::IsModeEvent() const { return _currentMode && _currentMode->id == "Event"; }
