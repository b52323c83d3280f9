#pragma once
// Frame-time and frame-rate readout at the top of the screen.
#include <string>

#include "engine/core/Component.h"

namespace Quobix::Tools {

class FPSDisplay : public engine::MonoBehaviour {
public:
    // Smoothed frame time in seconds.
    float deltaTime = 0;

    void Update() override;

    // Moves the smoothing by one frame of `dt` seconds.
    void Step(float dt) { deltaTime += (dt - deltaTime) * 0.1f; }
    // "33.3 ms (30 fps)", invariant digits; before any frame "0.0 ms (0 fps)".
    static std::string Text(float deltaTime);
    struct Label {
        int width, height, fontSize;
    };
    // The label's rectangle (at 0, 0) and font size on a screen of w x h pixels.
    static Label LabelFor(int w, int h) { return {w, h * 2 / 100, h * 5 / 100}; }
};

}  // namespace Quobix::Tools
