#pragma once
// The forward renderer. Needs a current OpenGL 3.3 core context (the windowed runner
// makes one); headless runs never call it. It only reads the scene.
//
// Per camera, in depth order: hole masks into the stencil buffer; opaque meshes (the
// ground material skips masked pixels, so holes and their shafts show); transparent
// meshes back to front, particles and world-space canvases; additive meshes and particles.
// Then the grey-scale effect of the main camera, then the overlay canvases.
#include <cstdint>
#include <vector>

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int culled = 0;
    int uiCommands = 0;
};

class Renderer {
public:
    static bool Init();
    static void Shutdown();
    static bool initialised();
    // Draws one frame of `width` x `height` pixels into the renderer's output image and
    // leaves it bound, so that overlays (developer windows) can draw on top.
    static void RenderFrame(int width, int height);
    // Copies the output image to the window.
    static void Present(int width, int height);
    // The output image, RGBA8, row 0 at the bottom.
    static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    static const RenderStats& stats();
};

}  // namespace engine
