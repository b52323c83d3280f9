#include "game/match/modes/AutopilotController.h"

#include "game/match/Vorl.h"

void AutopilotController::Start() {
    BotTimerHard::Start();
    // The brain marks its vorl as a bot; this one is still the user's.
    if (Vorl* v = GetVorl()) v->SetIsBot(false);
}
