#pragma once
// The tween engine. A tween animates a property from its value at the tween's start
// to an end value through a getter and a setter; a sequence plays tweens, intervals
// and callbacks on one timeline. Tweens advance once per frame in the frame loop's
// tween phase, by scaled time unless set to unscaled time.
//
//   Tweens::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 0.3f)
//       .SetEase(Ease::InQuad).SetTarget(this).OnComplete([] { ... });
//
// Handles (`Tween`, `Sequence`) are small values; they test false once the tween is
// killed. A tween bound to an engine object with SetTarget dies with it: once the
// object is destroyed the tween is killed before its next step, without touching the
// setter or calling any callback. Completed tweens are killed unless SetAutoKill(false).
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
class Sequence;

namespace tween_detail {

// The animated property of a tween: captures its start, applies eased progress.
class PropertyBase {
public:
    virtual ~PropertyBase() = default;
    virtual void Startup() = 0;
    // `progress` is the eased progress of the current loop; `loopOffset` counts the
    // loops already added by incremental looping.
    virtual void Apply(float progress, int loopOffset) = 0;
    virtual void MakeFrom(bool relative) = 0;
    bool relative = false;
};

template <class T>
class Property final : public PropertyBase {
public:
    Property(std::function<T()> get, std::function<void(const T&)> set, T endValue)
        : _get(std::move(get)), _set(std::move(set)), _given(endValue) {}
    void Startup() override {
        if (_fromApplied) return;
        _start = _get();
        _end = relative ? _start + _given : _given;
    }
    void Apply(float progress, int loopOffset) override {
        T change = _end - _start;
        _set(_start + change * static_cast<float>(loopOffset) + change * progress);
    }
    void MakeFrom(bool fromRelative) override {
        T current = _get();
        _start = fromRelative ? current + _given : _given;
        _end = current;
        _fromApplied = true;
        _set(_start);
    }

private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
    T _given{};
    T _start{}, _end{};
    bool _fromApplied = false;
};

uint64_t CreateTweener(std::unique_ptr<PropertyBase> property, float duration);
uint64_t CreateSequence();

bool IsActive(uint64_t id);
bool IsPlaying(uint64_t id);
bool IsComplete(uint64_t id);
float Duration(uint64_t id, bool includeLoops);
float Elapsed(uint64_t id, bool includeLoops);
int CompletedLoops(uint64_t id);
int Loops(uint64_t id);
float Delay(uint64_t id);

void SetEase(uint64_t id, Ease ease, float overshootOrAmplitude, float period, bool setOvershoot, bool setPeriod);
void SetEaseFunction(uint64_t id, std::function<float(float)> fn);
void SetDelay(uint64_t id, float delay);
void SetLoops(uint64_t id, int loops, LoopType type);
void SetAutoKill(uint64_t id, bool autoKill);
void SetUnscaled(uint64_t id, bool unscaled);
void SetTarget(uint64_t id, const Object* target);
void SetSpeed(uint64_t id, float speed);
void SetRelative(uint64_t id, bool relative);
void From(uint64_t id, bool relative);
enum class Callback { Start, Update, StepComplete, Complete, Kill };
void SetCallback(uint64_t id, Callback which, std::function<void()> fn);

void Kill(uint64_t id, bool complete);
void Complete(uint64_t id);
void Pause(uint64_t id);
void Play(uint64_t id);
void Restart(uint64_t id, bool includeDelay);
void Rewind(uint64_t id, bool includeDelay);
void Goto(uint64_t id, float elapsed, bool andPlay);

void Insert(uint64_t seq, float at, uint64_t tween);
void Append(uint64_t seq, uint64_t tween);
void Join(uint64_t seq, uint64_t tween);
void Prepend(uint64_t seq, uint64_t tween);
void AppendInterval(uint64_t seq, float interval);
void PrependInterval(uint64_t seq, float interval);
void InsertCallback(uint64_t seq, float at, std::function<void()> fn);
void AppendCallback(uint64_t seq, std::function<void()> fn);

}  // namespace tween_detail

// Operations shared by tweens and sequences; setters chain.
template <class Self>
class TweenOps {
public:
    uint64_t id() const { return _id; }
    bool IsActive() const { return tween_detail::IsActive(_id); }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const { return tween_detail::IsPlaying(_id); }
    bool IsComplete() const { return tween_detail::IsComplete(_id); }
    // One loop, or all loops (infinite for endless loops).
    float Duration(bool includeLoops = true) const { return tween_detail::Duration(_id, includeLoops); }
    float Elapsed(bool includeLoops = true) const { return tween_detail::Elapsed(_id, includeLoops); }
    int CompletedLoops() const { return tween_detail::CompletedLoops(_id); }
    int Loops() const { return tween_detail::Loops(_id); }
    float Delay() const { return tween_detail::Delay(_id); }

    Self& SetEase(Ease ease) { tween_detail::SetEase(_id, ease, 0, 0, false, false); return self(); }
    Self& SetEase(Ease ease, float overshoot) { tween_detail::SetEase(_id, ease, overshoot, 0, true, false); return self(); }
    Self& SetEase(Ease ease, float amplitude, float period) {
        tween_detail::SetEase(_id, ease, amplitude, period, true, true);
        return self();
    }
    // The curve's value at the loop's progress 0..1 is the eased progress.
    Self& SetEase(const AnimationCurve& curve) {
        tween_detail::SetEaseFunction(_id, [curve](float t) { return curve.Evaluate(t); });
        return self();
    }
    Self& SetEase(std::function<float(float)> fn) { tween_detail::SetEaseFunction(_id, std::move(fn)); return self(); }
    Self& SetDelay(float seconds) { tween_detail::SetDelay(_id, seconds); return self(); }
    // loops: -1 for endless; Yoyo plays every other loop backwards.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { tween_detail::SetLoops(_id, loops, type); return self(); }
    Self& SetAutoKill(bool autoKill = true) { tween_detail::SetAutoKill(_id, autoKill); return self(); }
    // true: advance by unscaled time (runs while the time scale is 0).
    Self& SetUpdate(bool unscaledTime) { tween_detail::SetUnscaled(_id, unscaledTime); return self(); }
    Self& SetTarget(const Object* target) { tween_detail::SetTarget(_id, target); return self(); }
    Self& SetSpeed(float speed) { tween_detail::SetSpeed(_id, speed); return self(); }

    Self& OnStart(std::function<void()> fn) { return On(tween_detail::Callback::Start, std::move(fn)); }
    Self& OnUpdate(std::function<void()> fn) { return On(tween_detail::Callback::Update, std::move(fn)); }
    Self& OnStepComplete(std::function<void()> fn) { return On(tween_detail::Callback::StepComplete, std::move(fn)); }
    Self& OnComplete(std::function<void()> fn) { return On(tween_detail::Callback::Complete, std::move(fn)); }
    Self& OnKill(std::function<void()> fn) { return On(tween_detail::Callback::Kill, std::move(fn)); }

    // complete: jump to the end first (running the completion callbacks).
    void Kill(bool complete = false) const { tween_detail::Kill(_id, complete); }
    void Complete() const { tween_detail::Complete(_id); }
    void Pause() const { tween_detail::Pause(_id); }
    void Play() const { tween_detail::Play(_id); }
    void TogglePause() const { IsPlaying() ? Pause() : Play(); }
    void Restart(bool includeDelay = true) const { tween_detail::Restart(_id, includeDelay); }
    void Rewind(bool includeDelay = true) const { tween_detail::Rewind(_id, includeDelay); }
    // Jumps to an elapsed time (all loops, delay excluded).
    void Goto(float elapsed, bool andPlay = false) const { tween_detail::Goto(_id, elapsed, andPlay); }

protected:
    TweenOps() = default;
    explicit TweenOps(uint64_t id) : _id(id) {}
    uint64_t _id = 0;

private:
    Self& self() { return static_cast<Self&>(*this); }
    Self& On(tween_detail::Callback w, std::function<void()> fn) {
        tween_detail::SetCallback(_id, w, std::move(fn));
        return self();
    }
};

class Tween : public TweenOps<Tween> {
public:
    Tween() = default;
    explicit Tween(uint64_t id) : TweenOps(id) {}
    // End value relative to the start value.
    Tween& SetRelative(bool relative = true) { tween_detail::SetRelative(_id, relative); return *this; }
    // Plays from the given value to the current one; the start value is set at once.
    Tween& From(bool relative = false) { tween_detail::From(_id, relative); return *this; }
    friend bool operator==(const Tween& a, const Tween& b) { return a._id == b._id; }
};

class Sequence : public TweenOps<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(uint64_t id) : TweenOps(id) {}
    operator Tween() const { return Tween(_id); }

    // A tween joins a sequence before the sequence starts; its delay moves its start.
    Sequence& Append(const Tween& t) { tween_detail::Append(_id, t.id()); return *this; }
    Sequence& Insert(float atPosition, const Tween& t) { tween_detail::Insert(_id, atPosition, t.id()); return *this; }
    // At the start of the item added last.
    Sequence& Join(const Tween& t) { tween_detail::Join(_id, t.id()); return *this; }
    Sequence& Prepend(const Tween& t) { tween_detail::Prepend(_id, t.id()); return *this; }
    Sequence& AppendInterval(float seconds) { tween_detail::AppendInterval(_id, seconds); return *this; }
    Sequence& PrependInterval(float seconds) { tween_detail::PrependInterval(_id, seconds); return *this; }
    Sequence& AppendCallback(std::function<void()> fn) { tween_detail::AppendCallback(_id, std::move(fn)); return *this; }
    Sequence& InsertCallback(float atPosition, std::function<void()> fn) {
        tween_detail::InsertCallback(_id, atPosition, std::move(fn));
        return *this;
    }
    friend bool operator==(const Sequence& a, const Sequence& b) { return a._id == b._id; }
};

class Tweens {
public:
    // A tween of any property through a getter and a setter. T: float, Vector2,
    // Vector3, Vector4 or Color (anything with +, - and * float).
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, const T& endValue,
                    float duration) {
        return Tween(tween_detail::CreateTweener(
            std::make_unique<tween_detail::Property<T>>(std::move(getter), std::move(setter), endValue), duration));
    }
    // A tween of a plain float from `from` to `to`, handing each value to `onValue`.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    static Sequence NewSequence() { return Sequence(tween_detail::CreateSequence()); }
    // A callback after a delay, as a tween (kill it to cancel).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool unscaledTime = false);

    // Kills every top-level tween and sequence bound to the target (not tweens nested in
    // a sequence: kill the sequence); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int activeCount();  // top-level tweens alive
    static int playingCount();

    // Advances every tween; the frame loop calls it in its tween phase.
    static void Update(float deltaTime, float unscaledDeltaTime);
    // Hooks the tween engine into the frame loop (done by the first tween).
    static void EnsureHooked();
};

}  // namespace engine
