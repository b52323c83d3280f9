/*
 * Counts down in the offer panel and reports the end to it, starting afresh whenever the object is
 * enabled.
 */
#include "game/match/modes/extratime/ExtraTimeUITrigger.h"

#include <string>

#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"

namespace {
engine::Routine Countdown(engine::Ref<ExtraTimeUITrigger> self) {
    for (int left = self->countdownSeconds; left > 0; --left) {
        if (self->countdownText) self->countdownText->set_text(std::to_string(left));
        co_await engine::WaitForSeconds(1.f);
        // The object may vanish during the wait. With 5 seconds the text shows 5 to 1, then 0 as
        // TRIGGER_TimesUp runs.
        if (!self) co_return;
    }
    if (self->countdownText) self->countdownText->set_text("0");
    self->TRIGGER_TimesUp();
}
}  // namespace

void ExtraTimeUITrigger::OnEnable() { StartCoroutine(Countdown(engine::Ref<ExtraTimeUITrigger>(this))); }

void ExtraTimeUITrigger::TRIGGER_TimesUp() {
    if (extratimeUI) extratimeUI->TimesUp();
}
