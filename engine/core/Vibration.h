#pragma once
// Device vibration. The desktop has no vibrator: each request is counted and logged.
namespace engine {

class Vibration {
public:
    static void Vibrate();
    static int count();
    static void ResetCount();
};

}  // namespace engine
