/*
 * Calls an action at intervals from a coroutine, either started on this component or run by the
 * caller through the static routines. Clearing stops all the component's coroutines, whatever
 * started them.
 */
#include "game/ui/QixTimer.h"

using namespace engine;

namespace Quobix::UI {

RoutineHandle QixTimer::StartTimerTween(float duration, int loops, std::function<void()> onComplete,
                                        bool callImmediately) {
    return StartCoroutine(Timer(loops, duration, std::move(onComplete), callImmediately));
}

Routine QixTimer::Timer(int loops, float interval, std::function<void()> onComplete, bool callImmediately) {
    if (callImmediately && onComplete) onComplete();
    if (loops == -1) {
        for (;;) {
            co_await WaitForSeconds(interval);
            if (onComplete) onComplete();
        }
    }
    // The immediate call is not counted: loops 2 and interval 3 with callImmediately run the
    // action at about 0, 3 and 6 seconds.
    while (loops > 0) {
        co_await WaitForSeconds(interval);
        if (onComplete) onComplete();
        --loops;
    }
}

Routine QixTimer::StartTimer(float duration, int loops, std::function<void()> onComplete, bool callImmediately) {
    co_await Timer(loops, duration, std::move(onComplete), callImmediately);
}

void QixTimer::ClearTimerTweens() { StopAllCoroutines(); }
void QixTimer::OnDestroy() { StopAllCoroutines(); }

}  // namespace Quobix::UI
