#pragma once
// A small scene that exercises the renderer and the canvas: a lit ground with two holes
// and their shafts, boxes, particles, and a canvas with a text, an image, a button and a
// joystick. Used by the windowed render test and as scene 95 ("RenderTest").
#include "engine/core/Math.h"

namespace content {

struct RenderTestScene {
    static constexpr int BUILD_INDEX = 95;
    // The holes' centres on the ground (y = 0) and their radius.
    static constexpr engine::Vector3 HOLE_A{-2.5f, 0.f, 1.5f};
    static constexpr engine::Vector3 HOLE_B{3.f, 0.f, -1.f};
    static constexpr float HOLE_RADIUS = 1.4f;
    static constexpr const char* TITLE = "VORL";
    // Builds the scene's objects into the scene being built (or the active scene).
    static void Build();
};

}  // namespace content
