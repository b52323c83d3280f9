#pragma once
// The smallest mode there is: the test map and the user's vorl, scored with the
// progression tables, for trying and testing the match core. It runs the shared life
// cycle (init, loaded, start after the countdown, end) and nothing else.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/match/BaseGameManager.h"

class Vorl;

namespace content::match {

inline constexpr int SANDBOX_SCENE = 90;
inline constexpr const char* SANDBOX_SCENE_NAME = "MatchSandbox";

class SandboxGameManager : public BaseGameManager {
public:
    // Seconds between loading and the start (the modes show their countdown there).
    float countdownSeconds = 0.f;

    void Start() override;

    void GameStart() override;
    void GameEnd(bool eaten, int position) override;
    void ProcessCapture(FallingObjectBehaviour* fob, int vorlId) override;
    void ProcessKill(int killerVorlId, int victimVorlId) override;

    // A computer-driven player without a brain, for trying kills (ids and layer indexes
    // from 1).
    Vorl* SpawnBot(const engine::Vector3& at, int playerId, int level);

    // What the match saw, in order: (vorl id, object points) and (killer, victim).
    std::vector<std::pair<int, int>> captures;
    std::vector<std::pair<int, int>> kills;

private:
    engine::Routine StartAfterCountdown();
};

}  // namespace content::match
