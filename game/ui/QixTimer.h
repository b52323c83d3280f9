#pragma once
// Runs an action repeatedly at a fixed interval, as routines of its object.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace Quobix::UI {

class QixTimer : public engine::MonoBehaviour {
public:
    // Runs Timer(loops, duration, ...) as a routine of this object.
    engine::RoutineHandle StartTimerTween(float duration, int loops, std::function<void()> onComplete,
                                          bool callImmediately);
    // Calls onComplete at once when asked, then after each interval: loops times, or for
    // ever with -1; 0 or another negative count ends at once. Scaled seconds.
    static engine::Routine Timer(int loops, float interval, std::function<void()> onComplete, bool callImmediately);
    // A routine running Timer to its end; the caller runs it.
    static engine::Routine StartTimer(float duration, int loops, std::function<void()> onComplete,
                                      bool callImmediately);
    void ClearTimerTweens();
    void OnDestroy() override;
};

}  // namespace Quobix::UI
