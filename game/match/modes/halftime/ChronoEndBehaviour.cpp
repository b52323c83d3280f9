/*
 * Sets the panel's chronotrigger as the count ends, unless the tuning turns on RVToGetBigger or
 * NoMessage.
 */
#include "game/match/modes/halftime/ChronoEndBehaviour.h"

#include "game/foundation/Tuning.h"
#include "game/match/modes/halftime/HalfTimeUI.h"

void ChronoEndBehaviour::OnStateEnter(HalfTimeUI& panel) {
    const HalfTimeConfig& config = Tuning::Get<HalfTimeConfig>();
    if (!config.RVToGetBigger && !config.NoMessage) panel.chronotrigger = true;
}
