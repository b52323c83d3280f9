/*
 * Converts colours between packed hex, text and float channels, and shifts a colour's luminance
 * until it reads on a plate.
 */
#include "game/foundation/ColorUtils.h"

#include <cstdio>

// Bits above the low 24 are masked off, so 0xFF8000 gives red 1, green 128/255 and blue 0.
engine::Color ColorUtils::HexToColor(uint32_t hex, float alpha) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
}

std::string ColorUtils::ColorToHex(const engine::Color& c) {
    // Clamping first keeps each channel to two digits, so six digits and the terminator fit in
    // buf.
    auto byte = [](float v) { return static_cast<unsigned>(engine::Mathf::RoundToInt(engine::Mathf::Clamp01(v) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

engine::Color ColorUtils::SetAlpha(const engine::Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// The argument type picks the scale: SetAlpha(c, 1) gives 1/255, while SetAlpha(c, 1.f) gives full
// alpha.
engine::Color ColorUtils::SetAlpha(const engine::Color& c, int alpha) { return {c.r, c.g, c.b, alpha / 255.f}; }

float ColorUtils::Luminance(const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

engine::Color ColorUtils::ReadableOn(const engine::Color& color, bool lightPlate) {
    constexpr float ON_DARK = 0.55f, ON_LIGHT = 0.3f;
    const engine::Color toward = lightPlate ? engine::Color::black() : engine::Color::white();
    const float l = Luminance(color), goal = lightPlate ? ON_LIGHT : ON_DARK, end = lightPlate ? 0.f : 1.f;
    // Past this return l differs from end, so the division below cannot be by zero. White on a
    // light plate gives t = (0.3 - 1) / (0 - 1) = 0.7.
    if (lightPlate ? l <= goal : l >= goal) return color;
    // Luminance is linear in the blend, so the share that reaches the goal is exact.
    const float t = (goal - l) / (end - l);
    engine::Color c = engine::Color::Lerp(color, toward, t);
    c.a = color.a;
    return c;
}
