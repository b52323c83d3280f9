/*
 * Checks the engine's scalar helpers, its rotation conventions and its random generator against
 * fixed expected results. The rotation tests compare rotated vectors instead of quaternion
 * components, so the two opposite-signed quaternions for one rotation would both pass. The random
 * test reseeds the shared generator state before it draws, which makes its results repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(MathHelpers, ScalarHelpersTable) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.f);
    // The short way from 350 to 10 is +20 degrees; half of that gives 360, which is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10.f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359.f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5.f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-2), 0.f);
    // The raw difference 340 is more than half a turn, so the signed short way is 340 - 360 = -20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.f);
    // Halves go to the even neighbour.
    const std::pair<float, int> rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}};
    for (auto [v, r] : rounding) EXPECT_EQ(Mathf::RoundToInt(v), r) << v;
}

TEST(MathHelpers, EulerIsAppliedZThenXThenYInALeftHandedYUpWorld) {
    // Yaw 90 turns +z forward into +x right.
    ExpectVec(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right);
    // Pitch 90 turns forward down.
    ExpectVec(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down);
    // Roll first, then pitch, then yaw.
    Quaternion q = Quat::Euler(30, 60, 45);
    // Quaternion products act from right to left on a vector, so the roll on the far right is
    // applied first.
    Quaternion manual = Quat::AngleAxis(60, Vec3::up) * Quat::AngleAxis(30, Vec3::right) * Quat::AngleAxis(45, Vec3::forward);
    ExpectVec(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
    // Angles read back give the same rotation.
    Vector3 e = Quat::EulerAngles(q);
    ExpectVec(e, Vector3(30, 60, 45), 1e-3f);
}

TEST(MathHelpers, LookRotationPointsForwardAndKeepsUp) {
    Quaternion q = Quat::LookRotation(Vector3(1, 0, 1));
    ExpectVec(q * Vec3::forward, Vec3::Normalized(Vector3(1, 0, 1)));
    ExpectVec(q * Vec3::up, Vec3::up);
    // Straight up does not produce NaNs.
    Quaternion up = Quat::LookRotation(Vec3::up);
    ExpectVec(up * Vec3::forward, Vec3::up);
}

TEST(RandomGenerator, RangesAndSeeding) {
    Random::InitState(7);
    std::set<int> seen;
    // The extremes start swapped so that the first sample replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        int r = Random::Range(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3) << "the top of an integer range is excluded";
        seen.insert(r);
        float f = Random::Range(2.f, 4.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 4.f);
        float v = Random::value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    // An empty range returns its lower bound, although the top is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(99);
    int a = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
