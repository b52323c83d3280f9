#pragma once
// Colour helpers of the interface kit. The 8-bit results round to the nearest (ties to
// even); a channel outside 0..255 gives no colour (and an error line), never a wrapped byte.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIDrawList.h"

namespace engine {
class Image;
}

namespace Quobix::UI {

class ColorUtils {
public:
    static std::optional<engine::Color32> GetProportionalColor(const engine::Color& baseColor,
                                                               const engine::Color& targetColor, float proportion);
    static std::optional<engine::Color32> GetProportionalAlpha(const engine::Color& baseColor, float proportion);
    // (r, g, b, a) with a from the fourth entry or defaultAlpha; missing colour entries read 0.
    static engine::Color FromArray(const std::vector<float>& input, float defaultAlpha);
    static void SetImageTransparency(engine::Image* targetImage, float transparency);
    // One channel 0..255 to a byte; none when outside.
    static std::optional<uint8_t> ToByte(float value);
};

}  // namespace Quobix::UI
