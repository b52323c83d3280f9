#pragma once
// Device vibration. Callers check the player's vibration setting where they need to.
class VibrationUtils {
public:
    enum class VibrationType { ExtraSmall = 0, Light = 1, Medium = 2, Strong = 3, Double = 4, DoubleLight = 5, Triple = 6 };

    static inline float lastVibration = 0;
    static inline float timeBetweenVibrations = 1;

    // Graded vibrations are not used on this platform: nothing happens.
    static void Vibrate(VibrationType type);
    static void StrongVibrate();
    // Vibrates only when more than `max` seconds of unscaled time passed since the last one.
    static void VibrateWithCustomMax(float max);
};
