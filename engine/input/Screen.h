#pragma once
// The size of the game's screen in pixels. The window sets it; headless runs keep the
// portrait default (540 x 960) unless a test changes it.
#include <cstdint>

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Windowed runner on resize; tests to try other screens.
    static void SetResolution(int width, int height);
    static void set_dpi(float dpi);
    // Increases on every change of size, so that layouts can tell they are stale.
    static uint64_t version();
    static void Reset();  // back to 540 x 960
};

}  // namespace engine
