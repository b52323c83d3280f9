/*
 * Drives the match countdown as a routine that ticks once a second and reports each step to its
 * host. The host answers whether the match is paused or over, and both sides share gameDuration,
 * which extra time raises again.
 */
#include "game/match/modes/defaultgame/TimedClock.h"

#include <memory>

#include "game/match/modes/defaultgame/TimedMatchRules.h"

namespace vorl::defaultgame {

engine::Routine TimedClock::Run(Host& host, engine::Ref<engine::Object> owner) {
    gameDuration = TimedMatchRules::GAME_DURATION_IN_SECONDS;
    for (;;) {
        // A match that ended another way (eaten, last chest) keeps no clock running.
        if (host.ClockMatchEnded()) co_return;
        // Tested at the top so that extra time granted at 0 keeps the match going: an answer of 30
        // continues from 30, an answer of 0 ends here.
        if (gameDuration <= 0) {
            host.OnClockEnd();
            co_return;
        }
        // A pause set by OnHalfTimeReached is waited out before the next second starts, so it
        // costs no match time.
        if (host.ClockUsesHalfTime()) co_await engine::WaitWhile([&host] { return host.ClockIsHalfTime(); });
        co_await engine::WaitForSeconds(1.f);
        if (host.ClockMatchEnded()) co_return;

        gameDuration -= 1;
        host.OnClockTime(gameDuration);

        const bool halfTime = host.ClockUsesHalfTime();
        if (TimedMatchRules::IsAlertSecond(gameDuration, halfTime)) host.OnClockAlert(gameDuration);
        if (halfTime) {
            if (auto count = TimedMatchRules::HalfTimeCount(gameDuration)) {
                host.OnHalfTimeCount(*count);
                if (gameDuration == TimedMatchRules::HALF_TIME_SECONDS) host.OnHalfTimeReached();
            }
        }

        if (gameDuration == 0 && host.ClockShouldShowExtraTime()) {
            // Shared with the callback, which may outlive this routine.
            auto answered = std::make_shared<bool>(false);
            TimedClock* self = this;
            Host* h = &host;
            host.OnExtraTimeOffer([answered, self, h, owner](int seconds) {
                if (*answered) return;
                *answered = true;
                // The offer may answer after the match scene is gone.
                if (!owner) return;
                self->gameDuration += seconds > 0 ? seconds : 0;
                h->OnExtraTimeAdded(self->gameDuration);
            });
            while (!*answered) co_await engine::WaitForSeconds(0.1f);
        }
    }
}

}  // namespace vorl::defaultgame
