#pragma once
// The render module's frame hooks. The visibility pass runs in every run (headless too);
// drawing is installed only by the windowed runner.
namespace engine {

class RenderModule {
public:
    // Installs the visibility pass (first camera or renderer does it).
    static void EnsureHooked();
    // Computes visibility from the main camera now (the frame loop's visibility phase calls it).
    static void UpdateVisibility();
};

}  // namespace engine
