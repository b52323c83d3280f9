#include "game/foundation/ColorUtils.h"

#include <cstdio>

engine::Color ColorUtils::HexToColor(uint32_t hex, float alpha) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
}

std::string ColorUtils::ColorToHex(const engine::Color& c) {
    auto byte = [](float v) { return static_cast<unsigned>(engine::Mathf::RoundToInt(engine::Mathf::Clamp01(v) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

engine::Color ColorUtils::SetAlpha(const engine::Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
engine::Color ColorUtils::SetAlpha(const engine::Color& c, int alpha) { return {c.r, c.g, c.b, alpha / 255.f}; }
