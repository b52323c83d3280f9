#pragma once
// The timed match's clock: one tick a second from 120 down to 0, the remaining-time
// alerts, the half-time stop at 60 and the extra-time offer at 0. The match manager is
// its host and turns each step into screen calls and match state.
#include <functional>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace vorl::defaultgame {

class TimedClock {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool ClockUsesHalfTime() const = 0;
        // Paused at half time with time still left.
        virtual bool ClockIsHalfTime() const = 0;
        virtual bool ClockMatchEnded() const = 0;
        virtual bool ClockShouldShowExtraTime() const = 0;
        virtual void OnClockTime(int secondsLeft) = 0;
        virtual void OnClockAlert(int secondsLeft) = 0;
        // 5 down to 0 over the last seconds before half time.
        virtual void OnHalfTimeCount(int count) = 0;
        // At the half-time second: the match pauses until the half-time screen resumes it.
        virtual void OnHalfTimeReached() = 0;
        // At 0 with the offer allowed: the host pauses and opens the offer, which must call
        // addTime exactly once (0 when declined).
        virtual void OnExtraTimeOffer(std::function<void(int seconds)> addTime) = 0;
        // The offer's answer has been added to the clock.
        virtual void OnExtraTimeAdded(int secondsLeft) = 0;
        virtual void OnClockEnd() = 0;
    };

    // Seconds left.
    int gameDuration = 0;

    // The clock routine; `owner` is the object whose life bounds it (the host's object).
    engine::Routine Run(Host& host, engine::Ref<engine::Object> owner);
};

}  // namespace vorl::defaultgame
