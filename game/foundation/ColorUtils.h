#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class ColorUtils : public engine::MonoBehaviour {
public:
    // 0xRRGGBB with the given alpha.
    static engine::Color HexToColor(uint32_t HexVal, float alpha);
    // Six upper-case hexadecimal digits, red, green, blue (no alpha, no '#').
    static std::string ColorToHex(const engine::Color& color);
    static engine::Color SetAlpha(const engine::Color& color, float alpha);
    static engine::Color SetAlpha(const engine::Color& color, int alpha);
    // Relative luminance (sRGB weights), 0 black to 1 white.
    static float Luminance(const engine::Color& color);
    // The colour moved toward white (on a dark plate) or black (on a light one) just
    // enough to read: luminance at least 0.55 on dark, at most 0.3 on light.
    static engine::Color ReadableOn(const engine::Color& color, bool lightPlate);
};
