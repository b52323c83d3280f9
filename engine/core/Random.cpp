/*
 * Draws every random value from one process-wide generator state through NextUInt. The sequence
 * therefore depends on the number and order of draws, and saving state() and restoring it with
 * set_state replays it.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {
namespace {
Random::State& st() {
    static Random::State s{123456789u, 362436069u, 521288629u, 88675123u};
    return s;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    // Seed expansion as a linear congruential step per word.
    Random::State& s = st();
    // The state must not be all zero, or xorshift would return 0 for ever; even seed 0 makes y =
    // 1.
    s.x = seed;
    s.y = s.x * 1812433253u + 1u;
    s.z = s.y * 1812433253u + 1u;
    s.w = s.z * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
    Random::State& s = st();
    uint32_t t = s.x ^ (s.x << 11);
    s.x = s.y;
    s.y = s.z;
    s.z = s.w;
    s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
    return s.w;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow int: -2000000000 to 2000000000 spans
    // 4000000000, which fits uint32_t.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(NextUInt() % span));
}

float Random::value() {
    // 23 random bits over 2^23 - 1, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

Vector2 Random::insideUnitCircle() {
    float a = Range(0.f, 2.f * Mathf::PI);
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}
Vector3 Random::onUnitSphere() {
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 2.f * Mathf::PI);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }
Quaternion Random::rotation() {
    return Quat::Euler(Range(0.f, 360.f), Range(0.f, 360.f), Range(0.f, 360.f));
}
Random::State Random::state() { return st(); }
void Random::set_state(State s) { st() = s; }

}  // namespace engine
