#pragma once
// Developer windows and overlays drawn with Dear ImGui over the game, off the game's
// canvas. Only the windowed runner draws them; headless, every call here does nothing.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class DevGui {
public:
    // `draw` runs once per windowed frame and may call any ImGui function (ImGui::Begin ...).
    static int AddWindow(std::function<void()> draw);
    static void RemoveWindow(int id);
    // An immediate label for this frame only, at (x, y) pixels from the top-left corner.
    static void Label(float x, float y, const std::string& text, const Color& color = Color::white(),
                      float fontSize = 0 /* 0: the default size */);
    // True while a window with ImGui is up.
    static bool active();
    // ImGui has the pointer or keyboard this frame (the game should not see those events).
    static bool wantsPointer();
    static bool wantsKeyboard();

    // Windowed runner side: draws every window and label of the frame, then forgets the labels.
    static void DrawFrame();
    static void SetActive(bool on);
};

}  // namespace engine
