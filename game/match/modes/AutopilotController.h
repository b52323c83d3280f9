#pragma once
// Steers the user's vorl with a bot brain (demos, soak runs, scenario tests). The vorl
// stays the user's: it keeps its name, skin, scoring and screens.
#include "game/match/bots/BotLevels.h"

class AutopilotController : public BotTimerHard {
public:
    void Start() override;
};
