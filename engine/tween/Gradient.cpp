/*
 * Stores colour keys and alpha keys as two separate lists and samples each on its own, so their
 * times need not match. SetKeys sorts both lists by time, and Sample relies on that order when it
 * searches for the neighbouring keys. Evaluate takes red, green and blue from the colour list and
 * the opacity from the alpha list.
 */
#include "engine/tween/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient() { SetKeys({{Color::white(), 0.f}, {Color::white(), 1.f}}, {{1.f, 0.f}, {1.f, 1.f}}); }
Gradient::Gradient(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) { SetKeys(std::move(c), std::move(a)); }

void Gradient::SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
    // Stable, so keys sharing a time keep their given order and form a hard step between them.
    std::stable_sort(c.begin(), c.end(), [](auto& x, auto& y) { return x.time < y.time; });
    std::stable_sort(a.begin(), a.end(), [](auto& x, auto& y) { return x.time < y.time; });
    _colorKeys = std::move(c);
    _alphaKeys = std::move(a);
}

namespace {
// Interpolates a key list; V is Color or float.
template <class K, class Get, class V>
V Sample(const std::vector<K>& keys, float t, GradientMode mode, Get get, V fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const K& a = keys[i - 1];
        const K& b = keys[i];
        if (mode == GradientMode::Fixed) return get(b);
        float span = b.time - a.time;
        // With keys at 0.2 and 0.6, t = 0.3 gives u = 0.25.
        float u = span > 0.f ? (t - a.time) / span : 1.f;
        return get(a) + (get(b) - get(a)) * u;
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    Color c = Sample(_colorKeys, t, mode, [](const GradientColorKey& k) { return k.color; }, Color::white());
    float a = Sample(_alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; }, 1.f);
    return {c.r, c.g, c.b, a};
}

}  // namespace engine
