/*
 * Steps tweens through frames of fixed length and compares the driven values and callback counts
 * with hand-worked numbers. A test creates a tween or sequence, chains its settings, runs frames
 * and then reads the target. Tweens, the frame loop and the time scale are global, so the fixture
 * clears running tweens and resets the loop around each test. Most targets are plain structs
 * reached through a getter and a setter; others are scene objects, whose destruction must end
 * their tweens.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperties.h"

using namespace engine;

namespace {

// Tweens are killed before the loop is reset, both before and after a test. In TearDown the test's
// locals are already gone, and unfinished or endless tweens still hold pointers to them, so no
// further frame may run until they are dropped.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Tweens::KillAll();
        FrameLoop::Reset();
    }
    void TearDown() override {
        Tweens::KillAll();
        FrameLoop::Reset();
        Log::SetConsole(true);
    }
    // Advances n frames of dt seconds each, so Frames(5, 0.1) is half a second in five steps. dt
    // is real time; the time scale is applied on top of it.
    static void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) FrameLoop::RunFrame(dt);
    }
    // A float property with a getter and setter that count their calls.
    struct Prop {
        float value = 0;
        // Shows whether the setter ran at all, which the value alone cannot when a tween writes
        // what was already there.
        int sets = 0;
        // Both lambdas capture this, so a Prop must stay in place and outlive its tween.
        Tween To(float end, float duration) {
            return Tweens::To<float>([this] { return value; },
                                     [this](const float& v) {
                                         value = v;
                                         ++sets;
                                     },
                                     end, duration);
        }
    };
};

// A component whose property is tweened; the setter checks it is still alive.
struct Blinker : MonoBehaviour {
    float alpha = 1;
    // The counters are static so that they can still be read after the component is destroyed.
    // They are not reset, so a second test using them would have to compare differences.
    static int& setsAfterDeath() {
        static int n = 0;
        return n;
    }
    static int& sets() {
        static int n = 0;
        return n;
    }
};

// OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, hence 7.5 on the way to 10. At the end the tween
// completes, is killed and its handle turns false; the extra frames show that completion does not
// repeat.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheTweenIsKilledAtItsEnd) {
    Prop p;
    int completes = 0, kills = 0;
    Tween t = p.To(10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    EXPECT_TRUE(t.IsActive());
    Frames(5, 0.1);
    EXPECT_NEAR(p.value, 7.5f, 1e-4f);
    Frames(5, 0.1);
    EXPECT_FLOAT_EQ(p.value, 10.f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t);
    Frames(3, 0.1);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheTweenStarts) {
    Prop p;
    p.To(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    // 0.4 s is still inside the delay, and the setter must not run even to write the start value.
    Frames(4, 0.1);
    EXPECT_EQ(p.sets, 0);
    p.value = 5;  // changed during the delay: the tween starts from here
    Frames(6, 0.1);  // 0.5 s into the tween after 1 s
    // Halfway from the changed start: 5 + (10 - 5) * 0.5 = 7.5. A start value read at creation
    // would give 5.
    EXPECT_NEAR(p.value, 7.5f, 1e-4f);
    Frames(6, 0.1);
    EXPECT_FLOAT_EQ(p.value, 10.f);
}

// With 1 s loops, 1.5 s is the middle of the second loop: Restart and Yoyo both give 5 there,
// while Incremental runs that loop from 10 to 20 and gives 15. An odd number of Yoyo loops ends at
// the far value, so three of them finish on 10.
TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        double at;
        float expected;
    };
    const Case cases[] = {
        {LoopType::Restart, 1.5, 5.f},     {LoopType::Restart, 2.25, 2.5f},
        {LoopType::Yoyo, 1.25, 7.5f},      {LoopType::Yoyo, 1.5, 5.f},
        {LoopType::Yoyo, 2.5, 5.f},        {LoopType::Yoyo, 3.0, 10.f},
        {LoopType::Incremental, 1.5, 15.f}, {LoopType::Incremental, 3.0, 30.f},
    };
    for (const Case& c : cases) {
        // Some rows stop before the tween ends, and the Prop dies with the iteration, so leftovers
        // must be killed before the next row runs frames.
        Tweens::KillAll();
        FrameLoop::Reset();
        Prop p;
        p.To(10, 1).SetEase(Ease::Linear).SetLoops(3, c.type);
        // Adding 0.5 rounds to the nearest frame count, so that the cast cannot drop a frame; 2.25
        // s becomes 9 frames.
        Frames(static_cast<int>(c.at / 0.25 + 0.5), 0.25);
        EXPECT_NEAR(p.value, c.expected, 1e-4f) << static_cast<int>(c.type) << " at " << c.at;
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Prop p;
    int completes = 0, steps = 0;
    Tween t = p.To(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; }).OnStepComplete([&] { ++steps; });
    Frames(100, 0.1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completes, 0);
    // 100 frames of 0.1 s are 10 s, or 20 loops of 0.5 s, each reporting one step.
    EXPECT_EQ(steps, 20);
}

// A sequence: x 0->10 over [0,1], y 100->104 inserted over [0.5,1.5], a 0.5 s interval,
// a callback at 1.0; two loops in yoyo: 2 s forward, then 2 s backward.
TEST_F(TweenTest, SequenceWithInsertsAndAYoyoLoop) {
    Prop x, y;
    y.value = 100;
    int calls = 0, steps = 0, completes = 0;
    Sequence s = Tweens::NewSequence();
    // Append fills 0 to 1 s, and the insert at 0.5 s stretches the end to 1.5 s. The interval is
    // added after that end, not after the last appended tween, giving 2 s. The inserted callback
    // takes no time.
    s.Append(x.To(10, 1).SetEase(Ease::Linear))
        .Insert(0.5f, y.To(104, 1).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .InsertCallback(1.f, [&] { ++calls; })
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // Passing false gives the length of one loop; the default counts both.
    EXPECT_FLOAT_EQ(s.Duration(false), 2.f);
    EXPECT_FLOAT_EQ(s.Duration(), 4.f);

    struct Expect {
        float x, y;
        int calls;
    };
    // After each 0.25 s frame.
    const Expect at[] = {
        {2.5f, 100, 0}, {5, 100, 0}, {7.5f, 101, 0}, {10, 102, 1},  // 1.0: the callback
        {10, 103, 1},   {10, 104, 1}, {10, 104, 1},  {10, 104, 1},  // 2.0: turn
        {10, 104, 1},   {10, 104, 1}, {10, 103, 1},  {10, 102, 2},  // 3.0: callback again
        {7.5f, 101, 2}, {5, 100, 2},  {2.5f, 100, 2}, {0, 100, 2},  // 4.0: done
    };
    // The second loop mirrors the first: frame 11 is at 2.75 s, which is position 4 - 2.75 = 1.25
    // s, where y is 100 + 4 * 0.75 = 103. Going backward crosses the callback at 1 s a second
    // time.
    for (size_t i = 0; i < std::size(at); ++i) {
        FrameLoop::RunFrame(0.25);
        EXPECT_NEAR(x.value, at[i].x, 1e-4f) << "frame " << i + 1;
        EXPECT_NEAR(y.value, at[i].y, 1e-4f) << "frame " << i + 1;
        EXPECT_EQ(calls, at[i].calls) << "frame " << i + 1;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

// x needs 0.025 + 4 * 0.2 = 0.825 s and y needs 4 * 0.25 = 1 s, so the later end and the rest make
// a loop of 2 s. The delay of a nested tween shifts its start within the sequence and applies
// again in each loop.
TEST_F(TweenTest, NestedDelaysMoveTheStartAndRestartLoopsRewindTheChildren) {
    // The scale beats of an attention pulse: x beats (0.2 s, 4 yoyo loops) centred inside
    // y beats (0.25 s) by a delay of 0.025 s, then 1 s of rest, looping.
    Prop x, y;
    x.value = y.value = 1;
    Sequence s = Tweens::NewSequence();
    s.Insert(0, x.To(1.1f, 0.2f).SetLoops(4, LoopType::Yoyo).SetDelay(0.025f))
        .Insert(0, y.To(1.15f, 0.25f).SetLoops(4, LoopType::Yoyo))
        .AppendInterval(1.f)
        .SetLoops(-1);
    EXPECT_FLOAT_EQ(s.Duration(false), 2.f);
    Frames(1, 0.025);
    EXPECT_FLOAT_EQ(x.value, 1.f);  // x has not begun
    Frames(4, 0.025);               // 0.125 s: x is 0.1 s into its first beat
    // Half a beat with OutQuad is 0.75 of the way, so x stands at 1.075.
    EXPECT_NEAR(x.value, 1.f + 0.1f * Eases::Evaluate01(Ease::OutQuad, 0.5f), 1e-4f);
    Frames(75, 0.025);  // 2.0 s: back at rest, second burst about to start
    EXPECT_NEAR(x.value, 1.f, 1e-4f);
    EXPECT_NEAR(y.value, 1.f, 1e-4f);
    Frames(5, 0.025);  // 2.125 s: the same as 0.125 s
    // This holds only if the restart put x back to 1 and made it wait through its delay again.
    EXPECT_NEAR(x.value, 1.f + 0.1f * Eases::Evaluate01(Ease::OutQuad, 0.5f), 1e-4f);
}

// The callback belongs to a child tween but is fired by the sequence as it passes 0.2 s. It must
// see the exact peak of 0.4, before the second tween starts to pull the value down.
TEST_F(TweenTest, NestedCallbacksRunInsideSequences) {
    // A flash: up with in-quad, a callback at the peak, down with out-quad.
    Prop alpha;
    std::vector<float> atPeak;
    Sequence s = Tweens::NewSequence();
    s.Append(alpha.To(0.4f, 0.2f).SetEase(Ease::InQuad).OnComplete([&] { atPeak.push_back(alpha.value); }))
        .Append(alpha.To(0.f, 0.7f).SetEase(Ease::OutQuad));
    Frames(3, 0.1);
    // ASSERT, because the next line indexes the vector and must not run when it is empty.
    ASSERT_EQ(atPeak.size(), 1u);
    EXPECT_FLOAT_EQ(atPeak[0], 0.4f);
    Frames(6, 0.1);
    EXPECT_FLOAT_EQ(alpha.value, 0.f);
    EXPECT_FALSE(s.IsActive());
}

// Destruction is a silent end: the tween and the sequence go away, but neither OnComplete nor
// OnKill is called. Code that relies on those callbacks for cleanup will not hear of it.
TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedStopsWithoutTouchingIt) {
    GameObject* go = GameObject::Create("fading");
    Blinker* b = go->AddComponent<Blinker>();
    Ref<Blinker> ref(b);
    int updates = 0, completes = 0, kills = 0;
    // The reference is tested before b is touched, so a late call would be counted instead of
    // writing to a destroyed component.
    auto setter = [b, ref](const float& a) {
        if (!ref) ++Blinker::setsAfterDeath();
        else b->alpha = a, ++Blinker::sets();
    };
    Tween t = TweenProperty<float>(b, [b] { return b->alpha; }, setter, 0.f, 1.f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    // The same object's transform, inside a sequence.
    Sequence s = Tweens::NewSequence();
    s.Append(TweenLocalScale(go->transform(), 2.f, 1.f));
    Frames(2, 0.1);
    EXPECT_EQ(Blinker::sets(), 2);
    GameObject::Destroy(go);
    Frames(1, 0.1);  // destroyed at the end of this frame
    // Destroy takes effect at the end of the frame, so the tween may still step during it. The
    // baseline is therefore taken after that frame.
    int setsAtDeath = Blinker::sets(), updatesAtDeath = updates;
    // Two seconds is well past the 1 s duration, so a surviving tween would have completed and
    // shown up in the counts.
    Frames(20, 0.1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Blinker::setsAfterDeath(), 0);
    EXPECT_EQ(Blinker::sets(), setsAtDeath);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

// SetUpdate(true) makes a tween follow unscaled time. At scale 0 it finishes its 0.5 s while the
// other stays at its start; once the scale is 1 again, 0.3 s of 0.5 s gives 0.6.
TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZero) {
    Prop scaled, unscaled;
    scaled.To(1, 0.5f).SetEase(Ease::Linear);
    unscaled.To(1, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Time::set_timeScale(0.f);
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(unscaled.value, 1.f);
    EXPECT_FLOAT_EQ(scaled.value, 0.f);
    Time::set_timeScale(1.f);
    Frames(3, 0.1);
    EXPECT_NEAR(scaled.value, 0.6f, 1e-4f);
}

// Killing by target ends both tweens on the transform and returns their number, but leaves the one
// on the plain struct running. The scale is read after the kill and compared two frames later to
// prove that nothing writes to it any more.
TEST_F(TweenTest, KillByHandleOrTargetAndCompleteOnKill) {
    GameObject* go = GameObject::Create("target");
    Transform* tr = go->transform();
    Tween a = TweenLocalMoveX(tr, 10.f, 1.f);
    Tween b = TweenLocalScale(tr, 3.f, 1.f);
    Prop free;
    Tween c = free.To(5, 1);
    EXPECT_TRUE(Tweens::IsTweening(tr));
    Frames(2, 0.1);
    EXPECT_EQ(Tweens::Kill(tr), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    Vector3 scale = tr->localScale();
    Frames(2, 0.1);
    EXPECT_EQ(tr->localScale(), scale);

    int completes = 0;
    c.OnComplete([&] { ++completes; });
    // With true, the end value is written and OnComplete runs inside this call, with no frame
    // needed.
    c.Kill(true);  // jump to the end, then die
    EXPECT_FLOAT_EQ(free.value, 5.f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(c.IsActive());
    c.Kill();  // a dead handle is harmless
}

// Without auto-kill, a finished tween is both complete and active, so its handle stays valid for
// reuse.
TEST_F(TweenTest, WithoutAutoKillATweenStaysAndCanRestart) {
    Prop p;
    Tween t = p.To(4, 0.4f).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(5, 0.1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(p.value, 4.f);
    t.Restart();
    // Restart writes the start value at once, before the next frame.
    EXPECT_FLOAT_EQ(p.value, 0.f);
    Frames(1, 0.1);
    EXPECT_NEAR(p.value, 1.f, 1e-4f);
    t.Pause();
    Frames(3, 0.1);
    EXPECT_NEAR(p.value, 1.f, 1e-4f);
    // Goto works on a paused tween and applies the value immediately: 4 * 0.3 / 0.4 = 3.
    t.Goto(0.3f);
    EXPECT_NEAR(p.value, 3.f, 1e-4f);
}

// From swaps the ends: the value jumps to 10 during the call and returns to the old 2, passing 6
// at half time. SetRelative treats the end as an offset, so 3 with an end of 2 finishes at 5.
TEST_F(TweenTest, FromSetsTheStartAtOnceAndRelativeAddsToTheStart) {
    Prop p;
    p.value = 2;
    p.To(10, 1).SetEase(Ease::Linear).From();
    EXPECT_FLOAT_EQ(p.value, 10.f);
    Frames(5, 0.1);
    EXPECT_NEAR(p.value, 6.f, 1e-4f);
    Prop r;
    r.value = 3;
    r.To(2, 1).SetEase(Ease::Linear).SetRelative();
    Frames(10, 0.1);
    EXPECT_FLOAT_EQ(r.value, 5.f);
}

// Creating and killing tweens from inside an update must not disturb the pass over the running
// ones. The first tween adds another as it completes, and the killer's callback kills the first,
// which is already finishing or dead by then.
TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    Prop a, b;
    Tween second;
    Tween first = a.To(1, 0.2f).OnComplete([&] { second = b.To(1, 0.2f).SetEase(Ease::Linear); });
    Tween killer = a.To(1, 5.f).OnUpdate([&] {
        if (second.IsActive()) first.Kill();
    });
    Frames(2, 0.1);
    EXPECT_TRUE(second.IsActive());
    EXPECT_FLOAT_EQ(b.value, 0.f);  // a tween made this frame takes its first step next frame
    Frames(1, 0.1);
    EXPECT_NEAR(b.value, 0.5f, 1e-4f);
    killer.Kill();
    // Only the second tween is left: the first ended by itself and the killer was killed by hand.
    EXPECT_EQ(Tweens::activeCount(), 1);
}

// The local structs share no base class; having accessors with the expected names is enough for
// the helpers. TweenFade accepts either a color or an alpha property.
TEST_F(TweenTest, TransformAndDuckTypedHelpers) {
    GameObject* go = GameObject::Create("ui");
    Transform* tr = go->transform();
    TweenLocalRotate(tr, Vector3(0, 0, -30), 0.5f).SetEase(Ease::Linear);
    TweenLocalMove(tr, Vector3(1, 2, 3), 0.5f).SetEase(Ease::Linear);
    struct Rect {
        Vector2 pos{0, 0};
        Vector2 anchoredPosition() const { return pos; }
        void set_anchoredPosition(const Vector2& v) { pos = v; }
    } rect;
    struct Graphic {
        Color c = Color::white();
        Color color() const { return c; }
        void set_color(const Color& v) { c = v; }
    } graphic;
    struct Group {
        float a = 1;
        float alpha() const { return a; }
        void set_alpha(float v) { a = v; }
    } group;
    struct Image {
        float f = 0;
        float fillAmount() const { return f; }
        void set_fillAmount(float v) { f = v; }
    } image;
    struct Material {
        float alpha = 0;
        float GetFloat(const std::string&) const { return alpha; }
        void SetFloat(const std::string& n, float v) {
            // Ignoring other names makes the final value prove that the property name reached the
            // setter.
            if (n == "_Alpha") alpha = v;
        }
    } material;
    // X and Y are tweened at the same time on one property, so each must keep the other's
    // component when it writes the whole vector.
    TweenAnchorPosX(&rect, 100.f, 0.5f);
    TweenAnchorPosY(&rect, -50.f, 0.5f);
    TweenFade(&graphic, 0.f, 0.5f);
    TweenFade(&group, 0.f, 0.5f);
    TweenFillAmount(&image, 1.f, 0.5f);
    TweenMaterialFloat(&material, "_Alpha", 0.4f, 0.5f, go);
    Frames(5, 0.1);
    EXPECT_EQ(rect.pos, Vector2(100, -50));
    EXPECT_FLOAT_EQ(graphic.c.a, 0.f);
    // Fading changes alpha alone; the colour channels keep their values.
    EXPECT_FLOAT_EQ(graphic.c.r, 1.f);
    EXPECT_FLOAT_EQ(group.a, 0.f);
    EXPECT_FLOAT_EQ(image.f, 1.f);
    EXPECT_FLOAT_EQ(material.alpha, 0.4f);
    // The angle is read back in the range 0 to 360, so -30 appears as 330.
    EXPECT_NEAR(tr->localEulerAngles().z, 330.f, 1e-3f);
    EXPECT_NEAR(glm::length(tr->localPosition() - Vector3(1, 2, 3)), 0.f, 1e-5f);
}

// The call is still pending at 0.2 s and has happened by 0.4 s; the last five frames show that it
// does not repeat.
TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(0.3f, [&] { ++calls; });
    Frames(2, 0.1);
    EXPECT_EQ(calls, 0);
    Frames(2, 0.1);
    EXPECT_EQ(calls, 1);
    Frames(5, 0.1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
