#include "game/tools/FPSDisplay.h"

#include <charconv>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/render/DevGui.h"

namespace Quobix::Tools {

namespace {
// Fixed digits, never the device's number format.
std::string Fixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string FPSDisplay::Text(float deltaTime) {
    double ms = static_cast<double>(deltaTime) * 1000.0;
    // A zero frame time (no frame yet) has no rate.
    double fps = deltaTime > 0 ? 1.0 / static_cast<double>(deltaTime) : 0.0;
    if (!std::isfinite(fps)) fps = 0;
    return Fixed(ms, 1) + " ms (" + Fixed(fps, 0) + " fps)";
}

void FPSDisplay::Update() {
    // Unscaled: a paused game (time scale 0) still shows the real frame time.
    Step(engine::Time::unscaledDeltaTime());
    int w = engine::Screen::width(), h = engine::Screen::height();
    Label label = LabelFor(w, h);
    std::string text = Text(deltaTime);
    // Top centre of the label's rectangle; glyphs are about half as wide as the font is high.
    float textWidth = static_cast<float>(text.size()) * static_cast<float>(label.fontSize) * 0.5f;
    engine::DevGui::Label((static_cast<float>(label.width) - textWidth) / 2, 0, text, engine::Color(0, 0, 0.5f, 1),
                          static_cast<float>(label.fontSize));
}

}  // namespace Quobix::Tools
