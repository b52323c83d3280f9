#include "game/match/GameModeManager.h"

GameModeManager* GameModeManager::Instance() {
    if (!_instance) {
        if (auto* found = engine::GameObject::FindObjectOfType<GameModeManager>()) {
            _instance = found;
            engine::GameObject::DontDestroyOnLoad(found->gameObject());
        }
    }
    return _instance.get();
}

void GameModeManager::Awake() {
    if (!_instance) {
        _instance = this;
        engine::GameObject::DontDestroyOnLoad(gameObject());
    } else if (_instance.get() != this) {
        engine::GameObject::Destroy(gameObject());
    }
}

GameModeManager::Mode GameModeManager::GetModeWithId(const std::string& id) const {
    for (auto& m : references.gameModes)
        if (m && m->id == id) return m;
    return references.defaultMode;
}

void GameModeManager::SetLastMode(const std::string& id) { _currentMode = GetModeWithId(id); }

bool GameModeManager::IsModeEvent() const { return _currentMode && _currentMode->id == "Event"; }
