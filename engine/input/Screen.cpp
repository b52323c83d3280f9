/*
 * Keeps the screen's size, dpi and change counter in one shared struct that the static calls read
 * and write.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {
namespace {
struct S {
    int w = 540, h = 960;
    float dpi = 160.f;
    uint64_t version = 1;
};
S& s() {
    static S v;
    return v;
}
}  // namespace

int Screen::width() { return s().w; }
int Screen::height() { return s().h; }
float Screen::dpi() { return s().dpi; }
uint64_t Screen::version() { return s().version; }
void Screen::SetResolution(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after clamping, so asking for 0 x 0 on a 1 x 1 screen leaves the version as it is.
    if (width == s().w && height == s().h) return;
    s().w = width;
    s().h = height;
    ++s().version;
}
void Screen::set_dpi(float dpi) { s().dpi = dpi > 0 ? dpi : 160.f; }
void Screen::Reset() { SetResolution(540, 960); }

}  // namespace engine
