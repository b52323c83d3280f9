#include <gtest/gtest.h>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Gradient.h"

using namespace engine;

namespace {
struct Known {
    Ease ease;
    float t;
    float overshoot;
    float expected;
};
}  // namespace

// Reference values of the classic easing equations (overshoot 1.70158; elastic with
// amplitude 1 and period 0.3, which an overshoot below 1 selects).
TEST(Ease, MatchesKnownValues) {
    const Known cases[] = {
        {Ease::OutBack, 0.5f, 1.70158f, 1.0876975f},
        {Ease::OutBack, 0.25f, 1.70158f, 0.8174097f},
        {Ease::OutBack, 0.5f, 0.f, 0.875f},  // no overshoot: a cubic out
        {Ease::InBack, 0.5f, 1.70158f, -0.0876975f},
        {Ease::OutElastic, 0.5f, 0.f, 1.015625f},
        {Ease::OutElastic, 0.25f, 0.f, 0.9116117f},
        {Ease::OutElastic, 0.1f, 0.f, 1.25f},
        {Ease::OutBounce, 0.5f, 0.f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.f, 0.3025f},
        {Ease::OutBounce, 0.8f, 0.f, 0.94f},
        {Ease::InBounce, 0.5f, 0.f, 0.234375f},
        {Ease::OutQuad, 0.5f, 0.f, 0.75f},
        {Ease::Unset, 0.5f, 0.f, 0.75f},  // the default ease is OutQuad
        {Ease::InOutQuad, 0.25f, 0.f, 0.125f},
        {Ease::InOutCubic, 0.75f, 0.f, 0.9375f},
        {Ease::OutSine, 0.5f, 0.f, 0.70710678f},
        {Ease::InExpo, 0.5f, 0.f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.f, 0.8660254f},
        {Ease::Linear, 0.3f, 0.f, 0.3f},
    };
    for (const Known& k : cases)
        EXPECT_NEAR(Eases::Evaluate01(k.ease, k.t, k.overshoot, 0.f), k.expected, 2e-5f)
            << Eases::Name(k.ease) << " at " << k.t;
}

TEST(Ease, EveryEaseRunsFromZeroToOne) {
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(Eases::Evaluate01(e, 0.f), 0.f, 1e-5f) << Eases::Name(e);
        EXPECT_NEAR(Eases::Evaluate01(e, 1.f), 1.f, 1e-5f) << Eases::Name(e);
        EXPECT_EQ(Eases::FromName(Eases::Name(e)), e);
    }
}

TEST(Ease, ElasticPeriodIsInTimeUnitsAndAmplitudeComesFromOvershoot) {
    // Twice the duration with the default period (0.3 of the duration) is the same curve.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 1.f, 2.f, 0.f, 0.f), Eases::Evaluate01(Ease::OutElastic, 0.5f, 0.f, 0.f),
                1e-6f);
    // A period of 0.6 s on a 2 s tween is the 0.3 of a 1 s one.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.5f, 2.f, 0.f, 0.6f), 0.9116117f, 2e-5f);
    // The default amplitude 1.70158 swings wider than amplitude 1.
    float wide = Eases::Evaluate01(Ease::OutElastic, 0.1f);
    EXPECT_GT(wide, Eases::Evaluate01(Ease::OutElastic, 0.1f, 0.f, 0.f));
}

TEST(AnimationCurve, EvaluatesBetweenKeysAndClampsOutside) {
    AnimationCurve line = AnimationCurve::Linear(0, 1, 1, 0);  // the alpha curve of a currency burst
    EXPECT_FLOAT_EQ(line.Evaluate(0.f), 1.f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.f), 0.f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.f), 1.f);

    AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(s.Evaluate(1.f), 5.f);
    EXPECT_NEAR(s.Evaluate(0.5f), 10.f * 0.15625f, 1e-5f);  // flat tangents: smoothstep

    // Hermite with tangents: p(u) for keys (0,0,slope 0->2) and (1,1,slope 0).
    AnimationCurve h({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)});
    float u = 0.5f;
    float expected = (u * u * u - 2 * u * u + u) * 2 + (-2 * u * u * u + 3 * u * u) * 1;
    EXPECT_NEAR(h.Evaluate(u), expected, 1e-6f);

    AnimationCurve step({Keyframe(0, 3, 0, INFINITY), Keyframe(1, 7, INFINITY, 0)});
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 3.f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.f), 7.f);

    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.postWrapMode = CurveWrapMode::Loop;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-6f);
    loop.postWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-6f);

    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.f);
    EXPECT_EQ(empty.AddKey(0.5f, 2.f), 0);
    EXPECT_EQ(empty.AddKey(0.5f, 3.f), -1);  // one key per time
    EXPECT_EQ(empty.Evaluate(9.f), 2.f);
}

TEST(Gradient, BlendsColourAndAlphaKeysSeparately) {
    Gradient g({{Color::red(), 0.f}, {Color::blue(), 1.f}}, {{1.f, 0.f}, {0.f, 0.5f}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.f);
    EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.5f);
    EXPECT_EQ(g.Evaluate(-1.f), (Color{1, 0, 0, 1}));
    g.mode = GradientMode::Fixed;
    EXPECT_EQ(g.Evaluate(0.25f), (Color{0, 0, 1, 0}));
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::white());
}
