#pragma once
// Steers the user's vorl with a bot brain (demos, soak runs, scenario tests). The vorl
// stays the user's: it keeps its name, skin, scoring and screens.
//
// It plays as a player would: it hunts a smaller vorl within reach (three kills earn a
// frenzy), takes a chase power-up lying near and the event match's chests wherever they
// are, keeps away from a bigger vorl that comes close, and otherwise eats what is nearest.
#include <vector>

#include "game/match/bots/BotLevels.h"

class AutopilotController : public BotTimerHard {
public:
    // Prey: an opponent this much smaller (size ratio) within this distance beyond both rims.
    static constexpr float PREY_SIZE_RATIO = 0.85f;
    static constexpr float HUNT_REACH = 20.f;
    // A hunt that has not caught its prey after this long is given up for a while.
    static constexpr float HUNT_GIVE_UP = 6.f;
    static constexpr float HUNT_REST = 2.f;
    // A chase power-up this close (beyond the rim) is worth the detour.
    static constexpr float POWER_UP_REACH = 35.f;
    // A bigger vorl whose rim comes this close is fled from.
    static constexpr float DANGER_REACH = 4.f;
    static constexpr float DANGER_SIZE_RATIO = 1.15f;
    // How often the tagged objects (chests, power-ups) are looked up among the city's.
    static constexpr float PRIZE_SCAN_INTERVAL = 1.f;
    static constexpr const char* POWER_UP_TAG = "BlackVorlPowerUp";

    void Start() override;
    void Update() override;

    // What this frame's choice would be; null when none.
    Vorl* PreyInReach() const;
    Vorl* DangerClose() const;
    FallingObjectBehaviour* PrizeToTake();

private:
    void ScanPrizes();
    bool ChasePrey();

    engine::Ref<Vorl> _prey;
    float _huntEnds = 0, _restEnds = 0;
    std::vector<engine::Ref<FallingObjectBehaviour>> _prizes;
    float _nextScan = 0;
};
