#pragma once
// The game-mode records and the mode of the next or running match; one for the run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/match/GameModeParameters.h"

class GameModeManager : public engine::MonoBehaviour {
public:
    static constexpr int EVENT_MODE_INDEX = 3;
    using Mode = std::shared_ptr<const GameModeParameters>;

    struct EditorReferences {
        Mode defaultMode;
        std::vector<Mode> gameModes;  // the event mode is at EVENT_MODE_INDEX
    };
    EditorReferences references;
    Mode EventPreviousMode;

    // Kept across loads; a copy that a reloaded scene brings destroys itself.
    static inline engine::Singleton<GameModeManager> Instance;
    void Awake() override { Instance.Keep(this); }
    void OnDestroy() override { Instance.Clear(this); }

    const Mode& CurrentMode() const { return _currentMode; }
    void SetCurrentMode(Mode mode) { _currentMode = std::move(mode); }
    Mode GetModeWithId(const std::string& id) const;
    void SetLastMode(const std::string& id);
    bool IsModeEvent() const;

private:
    Mode _currentMode;
};
