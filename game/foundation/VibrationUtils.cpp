/*
 * Forwards vibration requests to the engine, one of them spaced out by a clock that ignores the
 * time scale.
 */
#include "game/foundation/VibrationUtils.h"

#include "engine/core/Time.h"
#include "engine/core/Vibration.h"

void VibrationUtils::Vibrate(VibrationType) {}

void VibrationUtils::StrongVibrate() { engine::Vibration::Vibrate(); }

void VibrationUtils::VibrateWithCustomMax(float max) {
    float now = engine::Time::unscaledTime();
    if (now - lastVibration > max) {
        engine::Vibration::Vibrate();
        lastVibration = now;
    }
}
