/*
 * Turns float colours into 8-bit ones, builds a colour from a list of floats and sets an image's
 * alpha. Both proportional functions scale their channels by 255 and hand them to Bytes, which
 * passes them through ToByte and gives a colour only if all four fit. No state is kept between
 * calls.
 */
#include "game/ui/ColorUtils.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace Quobix::UI {

// Rounding comes before the range test, so 255.4 gives 255 while 255.5 rounds to 256 and gives
// none. The negated test also turns NaN away, since comparisons with it are false.
std::optional<uint8_t> ColorUtils::ToByte(float value) {
    const float r = std::nearbyint(value);  // the default rounding: to nearest, ties to even
    if (!(r >= 0.f && r <= 255.f)) return std::nullopt;
    return static_cast<uint8_t>(r);
}

namespace {
std::optional<Color32> Bytes(float r, float g, float b, float a, const char* what) {
    auto R = ColorUtils::ToByte(r), G = ColorUtils::ToByte(g), B = ColorUtils::ToByte(b), A = ColorUtils::ToByte(a);
    if (!R || !G || !B || !A) {
        Log::Error(std::string("[ColorUtils:") + what + "] a channel is outside 0..255: " + std::to_string(r) + ", " +
                   std::to_string(g) + ", " + std::to_string(b) + ", " + std::to_string(a));
        return std::nullopt;
    }
    return Color32(*R, *G, *B, *A);
}
}  // namespace

std::optional<Color32> ColorUtils::GetProportionalColor(const Color& base, const Color& target, float proportion) {
    // The proportion is not clamped: 0.2 to 0.6 at 0.5 gives 0.4 * 255 = 102, while 0 to 1 at 2
    // gives 510, which Bytes rejects.
    auto mix = [proportion](float a, float b) { return (a + (b - a) * proportion) * 255.f; };
    return Bytes(mix(base.r, target.r), mix(base.g, target.g), mix(base.b, target.b), 255.f, "GetProportionalColor");
}

std::optional<Color32> ColorUtils::GetProportionalAlpha(const Color& base, float proportion) {
    return Bytes(base.r * 255.f, base.g * 255.f, base.b * 255.f, base.a * proportion * 255.f, "GetProportionalAlpha");
}

Color ColorUtils::FromArray(const std::vector<float>& input, float defaultAlpha) {
    if (input.size() < 3) Log::Warning("[ColorUtils:FromArray] expected 3 or 4 values, got " + std::to_string(input.size()));
    auto at = [&input](size_t i) { return i < input.size() ? input[i] : 0.f; };
    // Only a list of exactly four supplies its own alpha; other lengths take defaultAlpha.
    return {at(0), at(1), at(2), input.size() == 4 ? input[3] : defaultAlpha};
}

void ColorUtils::SetImageTransparency(Image* targetImage, float transparency) {
    if (!targetImage) return;
    Color c = targetImage->color();
    // The value is stored as alpha, so 0 is invisible and 1 opaque.
    c.a = transparency;
    targetImage->set_color(c);
}

}  // namespace Quobix::UI
