#pragma once
// Where a snapping carousel puts its cards: card i of n, each w wide, is centred when the
// content's anchored x is -(w * i - w * (n - 1) / 2), rounded to the nearest integer,
// halves to even.
#include <cmath>

namespace CarouselLayout {
inline int CardPosition(float w, int i, int n) {
    const double x = -(static_cast<double>(w) * i - static_cast<double>(w) * (n - 1) * 0.5);
    return static_cast<int>(std::nearbyint(x));
}
}  // namespace CarouselLayout
