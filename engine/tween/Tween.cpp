/*
 * Keeps the live tweens in one shared state and moves the top-level ones forward each frame.
 * Update passes the frame time to Advance, which takes off any delay; GotoTime then splits the
 * elapsed time into a loop and a position, and Span maps these through yoyo and ease. The result
 * goes to a property, or to ApplySequence, which calls GotoTime again for nested tweens. The
 * public functions take ids and look them up on each call. Delay, loops and the contents of a
 * sequence can change only before it starts.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace tween_detail {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct Core;

// Start and end are positions within one loop of the owning sequence. A callback has both at the
// same position.
struct Item {
    double start = 0, end = 0;
    std::unique_ptr<Core> tween;   // a tween or sequence, or
    std::function<void()> callback;  // a callback at `start`
};

struct Core {
    uint64_t id = 0;
    bool isSequence = false;
    // Not owning: the parent's item list owns this tween. Null for a top-level tween.
    Core* parent = nullptr;
    std::unique_ptr<PropertyBase> property;  // tweens
    std::vector<Item> items;                 // sequences
    // Where Join places the next tween.
    double lastJoinStart = 0;
    bool fresh = true;  // sequence: nothing applied yet in the current loop

    ObjectId target;
    std::vector<ObjectId> watched;  // targets of this tween and every nested one

    float delay = 0;
    double elapsedDelay = 0;
    bool delayComplete = true;
    double duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = Eases::DEFAULT_OVERSHOOT, period = 0;
    std::function<float(float)> easeFn;
    bool autoKill = true, unscaled = false, playing = true;
    float speed = 1;
    bool startupDone = false, started = false, complete = false, killed = false;
    // Together with `position` this is the playhead. A finished tween has completedLoops equal to
    // `loops` and, unless its length is zero, position equal to `duration`.
    int completedLoops = 0;
    double position = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    double FullDuration() const { return loops < 0 ? INF : duration * loops; }
    // The finished state needs its own case: two loops of 3 s end with completedLoops 2 and
    // position 3, which would add up to 9 instead of 6.
    double ElapsedAll() const { return complete ? FullDuration() : completedLoops * duration + position; }
};

struct State {
    // An entry may be null for a while, after a sequence has taken its tween during an update
    // pass.
    std::vector<std::unique_ptr<Core>> top;  // top-level tweens, in creation order
    std::unordered_map<uint64_t, Core*> byId;
    // Starts at 1, since 0 is the id of an empty handle.
    uint64_t next = 1;
    // Number of open Busy scopes. Entries of `top` are erased only while this is 0.
    int busy = 0;
    bool purgeDue = false;
    int hook = 0;
};
// Allocated once and not freed, so it can still be used while static objects are being destroyed.
State& S() {
    static State* s = new State();
    return *s;
}

Core* Find(uint64_t id) {
    if (!id) return nullptr;
    auto it = S().byId.find(id);
    if (it == S().byId.end() || it->second->killed) return nullptr;
    return it->second;
}
// Top-level tweens only: nested ones are driven by their sequence.
Core* FindTop(uint64_t id, const char* what) {
    Core* c = Find(id);
    if (c && c->parent) {
        Log::Warning(std::string("Tween: ") + what + " ignored on a tween nested in a sequence");
        return nullptr;
    }
    return c;
}

// Nested tweens go too, so their handles test false together with the sequence's.
void Unregister(Core& c) {
    S().byId.erase(c.id);
    for (Item& i : c.items)
        if (i.tween) Unregister(*i.tween);
}

// Destroys killed tweens and closes holes, but only outside every Busy scope: a caller further up
// the stack may hold a Core reference or be walking the list by index.
void Purge() {
    State& s = S();
    if (s.busy || !s.purgeDue) return;
    s.purgeDue = false;
    std::erase_if(s.top, [](const std::unique_ptr<Core>& c) { return !c || c->killed; });
}

// Scopes nest, for example when a callback run by Update calls Kill. Only the outermost one purges
// as it closes.
struct Busy {
    Busy() { ++S().busy; }
    ~Busy() {
        if (--S().busy == 0) Purge();
    }
};

void Fire(const std::function<void()>& fn) {
    if (fn) fn();
}

// Marks a tween dead. `callbacks` false: no kill callback (its target is gone).
void KillCore(Core& c, bool callbacks) {
    if (c.killed) return;
    // Marked and unregistered before the callback runs, so an onKill that kills the same tween
    // again finds nothing. The memory stays until Purge, which is why callers hold a Busy scope.
    c.killed = true;
    Unregister(c);
    S().purgeDue = true;
    if (callbacks) {
        auto fn = std::move(c.onKill);
        Fire(fn);
    }
}

// True when nothing is watched. A sequence also watches its nested targets, so one destroyed
// object is enough to end the whole sequence.
bool TargetsAlive(const Core& c) {
    for (const ObjectId& id : c.watched)
        if (!Object::Resolve(id)) return false;
    return true;
}

float EaseProgress(const Core& c, double local) {
    // A zero-length tween goes straight to its end value, and the division below is avoided.
    if (c.duration <= 0) return 1.f;
    float t = static_cast<float>(local / c.duration);
    // A custom function wins over the `ease` setting and receives the linear progress.
    if (c.easeFn) return c.easeFn(t);
    Ease e = c.ease;
    if (e == Ease::Unset) e = c.isSequence ? Ease::Linear : Eases::DEFAULT_EASE;
    return Eases::Evaluate(e, static_cast<float>(local), static_cast<float>(c.duration), c.overshoot, c.period);
}

void GotoTime(Core& c, double t, bool silent);

// Moves a sequence's children from position a to b of one loop (already mapped for yoyo and ease).
void ApplySequence(Core& seq, double a, double b, bool silent) {
    bool fresh = seq.fresh;
    seq.fresh = false;
    if (b >= a) {
        for (size_t i = 0; i < seq.items.size(); ++i) {
            if (seq.killed) return;
            Item& it = seq.items[i];
            if (it.callback) {
                // The first step of a loop also includes its starting point; otherwise a callback
                // at position 0 would not fire.
                bool crossed = (fresh ? it.start >= a : it.start > a) && it.start <= b;
                if (crossed && !silent) it.callback();
                continue;
            }
            // Finished before this step began, so its end value has been applied already.
            if (!fresh && it.end < a) continue;
            if (it.start > b) continue;
            if (silent && !it.tween->startupDone) continue;
            // The clamp makes a long step land exactly on the child's end: for a child from 1 to 3
            // and b = 5, its local time is 2, its full length.
            GotoTime(*it.tween, std::clamp(b - it.start, 0.0, it.end - it.start), silent);
        }
    } else {
        // Reverse order, so where two children set the same property the earlier item writes last
        // and its value stays.
        for (size_t i = seq.items.size(); i-- > 0;) {
            if (seq.killed) return;
            Item& it = seq.items[i];
            if (it.callback) {
                if (it.start < a && it.start >= b && !silent) it.callback();
                continue;
            }
            if (it.start > a || it.end < b) continue;
            // A child that has not run yet has no progress to undo.
            if (!it.tween->startupDone) continue;
            GotoTime(*it.tween, std::clamp(b - it.start, 0.0, it.end - it.start), silent);
        }
    }
}

// Applies the state at local position `to` of loop `loop`, coming from `from`.
void Span(Core& c, int loop, double from, double to, bool silent) {
    // A finished tween has a loop index equal to `loops`. It counts as the last loop here, so the
    // yoyo direction and the incremental offset stay those of that loop.
    int li = (c.loops >= 0 && loop >= c.loops) ? c.loops - 1 : loop;
    bool backwards = c.loopType == LoopType::Yoyo && (li % 2) == 1;
    // Yoyo mirrors the positions: with duration 4, moving from 1 to 3 in an odd loop becomes
    // moving from 3 to 1.
    double a = backwards ? c.duration - from : from;
    double b = backwards ? c.duration - to : to;
    if (c.isSequence) {
        if (c.easeFn || (c.ease != Ease::Unset && c.ease != Ease::Linear)) {
            // Both ends go through the same ease, so consecutive steps still meet without gaps or
            // overlaps.
            a = c.duration * EaseProgress(c, a);
            b = c.duration * EaseProgress(c, b);
        }
        ApplySequence(c, a, b, silent);
    } else if (c.property) {
        // Each earlier loop adds one full change: going from 0 to 10, the third loop has offset 2
        // and gives 25 at progress 0.5.
        int offset = c.loopType == LoopType::Incremental ? li : 0;
        c.property->Apply(EaseProgress(c, b), offset);
    }
}

// Runs on the first move rather than at creation, so the property reads its start value when the
// tween really begins. From then on Editable refuses changes.
void Startup(Core& c) {
    if (c.startupDone) return;
    c.startupDone = true;
    if (c.duration <= 0 && c.loops < 0) c.loops = 1;  // an endless loop of nothing would never end
    if (c.property) c.property->Startup();
}

// Starts loop `loop` after the previous one ended (forward).
void BeginLoop(Core& c) {
    // Yoyo needs no reset, because its next loop walks back from where the children stand. A plain
    // tween needs none either: its value is computed afresh from start and end.
    if (c.isSequence && c.loopType != LoopType::Yoyo) {
        ApplySequence(c, c.duration, 0, true);  // children back to their start values
        // Set after the reset, since ApplySequence clears it. The new loop can then fire a
        // callback at position 0 again.
        c.fresh = true;
    }
}

// Moves a tween to elapsed time t (all loops, delay excluded), firing callbacks unless silent.
void GotoTime(Core& c, double t, bool silent) {
    if (c.killed) return;
    Startup(c);
    // The flag is not reset by a rewind, so onStart fires at most once in a tween's life.
    if (!c.started) {
        c.started = true;
        if (!silent) Fire(c.onStart);
        // Any callback may kill the tween, so the flag is checked again after they run.
        if (c.killed) return;
    }
    // Read after Startup, which may have turned an endless zero-length tween into a single loop.
    const double full = c.FullDuration();
    t = std::clamp(t, 0.0, full);
    int newLoop;
    double newLocal;
    if (c.duration <= 0) {
        newLoop = c.loops;
        // The exact end stays at the end of the last loop instead of the start of another. With
        // three loops of 2 s, t = 5 gives loop 2 at position 1, while t = 6 gives loop 3 at
        // position 2.
        newLocal = 0;
    } else if (c.loops >= 0 && t >= full) {
        newLoop = c.loops;
        newLocal = c.duration;
    } else {
        // The cap keeps the conversion to int in range for endless tweens.
        newLoop = static_cast<int>(std::min(std::floor(t / c.duration), 1e9));
        newLocal = t - newLoop * c.duration;
        // Rounding in the division can make the product slightly larger than t.
        if (newLocal < 0) newLocal = 0;
    }

    int stepCompletes = 0;
    int loop = c.completedLoops;
    double from = c.position;
    if (newLoop == loop) {
        Span(c, loop, from, newLocal, silent);
    } else if (newLoop > loop) {
        int guard = 0;
        // Each loop passed is played to its end, so that sequence callbacks and children in it are
        // not skipped by a long step.
        while (loop < newLoop && !c.killed) {
            Span(c, loop, from, c.duration, silent);
            ++loop;
            ++stepCompletes;
            // Stored during the walk, so a callback in the next loop reads the current count.
            c.completedLoops = loop;
            // Leaves before BeginLoop, which would take the children of a finished sequence back
            // to their start values.
            if (c.loops >= 0 && loop >= c.loops) break;
            if (++guard > 100000) {  // a huge jump over tiny loops: skip to the last one
                loop = newLoop;
                c.completedLoops = loop;
            }
            BeginLoop(c);
            from = 0;
        }
        if (!(c.loops >= 0 && loop >= c.loops)) Span(c, newLoop, 0, newLocal, silent);
    } else {
        // Names the finished point as the end of the last loop before walking back: for three
        // loops of 2 s, loop 3 at position 2 becomes loop 2 at position 2.
        if (c.loops >= 0 && loop >= c.loops) {
            loop = c.loops - 1;
            from = c.duration;
        }
        while (loop > newLoop && !c.killed) {
            Span(c, loop, from, 0, silent);
            --loop;
            if (c.isSequence && c.loopType != LoopType::Yoyo) {
                // The previous loop is entered from its end, so the children are first moved
                // silently to their end values.
                ApplySequence(c, 0, c.duration, true);
                c.fresh = false;
            }
            from = c.duration;
        }
        Span(c, newLoop, from, newLocal, silent);
    }
    if (c.killed) return;
    c.completedLoops = newLoop;
    c.position = newLocal;
    bool done = c.loops >= 0 && t >= full;
    if (!silent) {
        Fire(c.onUpdate);
        // Runs once per loop finished in this step, after the single onUpdate. With 1 s loops, a
        // step from 0.5 to 2.7 fires it twice.
        for (int i = 0; i < stepCompletes && !c.killed; ++i) Fire(c.onStepComplete);
        if (c.killed) return;
    }
    // The flag keeps onComplete from repeating while the tween rests at its end. Moving back
    // before the end clears it, so the tween can complete again.
    if (done && !c.complete) {
        c.complete = true;
        if (!silent) Fire(c.onComplete);
    } else if (!done) {
        c.complete = false;
    }
}

// One frame step of a top-level tween.
void Advance(Core& c, double dt) {
    if (!c.delayComplete) {
        c.elapsedDelay += dt;
        if (c.elapsedDelay < c.delay) return;
        // Time beyond the delay is not lost: with a delay of 0.5, 0.4 already waited and a step of
        // 0.25, the tween starts 0.15 in.
        dt = c.elapsedDelay - c.delay;
        c.elapsedDelay = c.delay;
        c.delayComplete = true;
    }
    GotoTime(c, c.ElapsedAll() + dt, false);
}

// Back to the start values without callbacks.
void RewindCore(Core& c, bool includeDelay) {
    if (c.startupDone) GotoTime(c, 0, true);
    // Reset explicitly, because GotoTime leaves a zero-length tween finished even at time 0. The
    // start value captured earlier is kept.
    c.completedLoops = 0;
    c.position = 0;
    c.complete = false;
    c.fresh = true;
    if (includeDelay && c.delay > 0) {
        c.elapsedDelay = 0;
        c.delayComplete = false;
    }
}

// Every tween begins as a top-level one, and Adopt moves it out if it joins a sequence. The raw
// pointer stays valid when the list grows, since only the owning pointers move.
Core* NewCore(bool sequence) {
    State& s = S();
    auto c = std::make_unique<Core>();
    c->id = s.next++;
    c->isSequence = sequence;
    Core* raw = c.get();
    s.byId[raw->id] = raw;
    s.top.push_back(std::move(c));
    Tweens::EnsureHooked();
    return raw;
}

// A null tween is refused without a warning, so setters on a dead handle do nothing.
bool Editable(Core* c, const char* what) {
    if (!c) return false;
    if (c->startupDone) {
        Log::Warning(std::string("Tween: ") + what + " ignored on a tween that has started");
        return false;
    }
    return true;
}

// Takes a not-yet-started top-level tween out of the update list, for a sequence.
std::unique_ptr<Core> Adopt(Core* seq, uint64_t id) {
    Core* t = Find(id);
    if (!t) return nullptr;
    if (t == seq || t->parent || t->startupDone) {
        Log::Warning("Tween: a tween joins a sequence only once, before it starts");
        return nullptr;
    }
    auto& top = S().top;
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (it->get() != t) continue;
        // Leave a hole: an update pass may be walking the list.
        std::unique_ptr<Core> owned = std::move(*it);
        S().purgeDue = true;
        // Erases the hole at once unless a pass is running. This may invalidate `it`, so ownership
        // was taken first and `it` is not used again.
        Purge();
        owned->parent = seq;
        if (owned->loops < 0) {
            Log::Warning("Tween: endless loops inside a sequence play once");
            owned->loops = 1;
        }
        return owned;
    }
    return nullptr;
}

// Inserted at 2 with a delay of 0.5 and two loops of 1 s, a tween spans 2.5 to 4.5. The sequence
// grows if that end lies beyond its own.
void InsertCore(Core* seq, double at, std::unique_ptr<Core> t) {
    // A nested tween's delay moves its start; its own delay no longer runs.
    double start = at + t->delay;
    t->delay = 0;
    t->delayComplete = true;
    double end = start + t->FullDuration();
    // Only top-level tweens have their targets checked, so the sequence must know the targets of
    // what it contains.
    for (const ObjectId& w : t->watched) seq->watched.push_back(w);
    seq->lastJoinStart = start;
    seq->items.push_back({start, end, std::move(t), nullptr});
    seq->duration = std::max(seq->duration, end);
}

}  // namespace

uint64_t CreateTweener(std::unique_ptr<PropertyBase> property, float duration) {
    Core* c = NewCore(false);
    c->property = std::move(property);
    c->duration = std::max(0.f, duration);
    return c->id;
}
uint64_t CreateSequence() { return NewCore(true)->id; }

bool IsActive(uint64_t id) { return Find(id) != nullptr; }
bool IsPlaying(uint64_t id) {
    Core* c = Find(id);
    return c && c->playing && !c->complete;
}
bool IsComplete(uint64_t id) {
    Core* c = Find(id);
    return c && c->complete;
}
float Duration(uint64_t id, bool includeLoops) {
    Core* c = Find(id);
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->FullDuration() : c->duration);
}
float Elapsed(uint64_t id, bool includeLoops) {
    Core* c = Find(id);
    if (!c) return 0;
    return static_cast<float>(includeLoops ? c->ElapsedAll() : (c->complete ? c->duration : c->position));
}
int CompletedLoops(uint64_t id) {
    Core* c = Find(id);
    return c ? c->completedLoops : 0;
}
int Loops(uint64_t id) {
    Core* c = Find(id);
    return c ? c->loops : 0;
}
float Delay(uint64_t id) {
    Core* c = Find(id);
    return c ? c->delay : 0;
}

void SetEase(uint64_t id, Ease ease, float overshoot, float period, bool setOvershoot, bool setPeriod) {
    if (Core* c = Find(id)) {
        c->ease = ease;
        // Dropped because EaseProgress would prefer the function to the ease just set.
        c->easeFn = nullptr;
        if (setOvershoot) c->overshoot = overshoot;
        if (setPeriod) c->period = period;
    }
}
void SetEaseFunction(uint64_t id, std::function<float(float)> fn) {
    if (Core* c = Find(id)) c->easeFn = std::move(fn);
}
void SetDelay(uint64_t id, float delay) {
    Core* c = Find(id);
    if (!Editable(c, "SetDelay")) return;
    c->delay = std::max(0.f, delay);
    c->elapsedDelay = 0;
    c->delayComplete = c->delay <= 0;
}
void SetLoops(uint64_t id, int loops, LoopType type) {
    Core* c = Find(id);
    if (!Editable(c, "SetLoops")) return;
    // Zero loops become one, and any value below -1 means endless.
    if (loops == 0 || loops < -1) loops = loops == 0 ? 1 : -1;
    if (c->parent && loops < 0) loops = 1;
    c->loops = loops;
    c->loopType = type;
    if (Core* p = c->parent) {  // keep the enclosing sequence's timeline right
        for (Item& it : p->items)
            if (it.tween.get() == c) it.end = it.start + c->FullDuration();
        p->duration = 0;
        for (Item& it : p->items) p->duration = std::max(p->duration, it.end);
    }
}
void SetAutoKill(uint64_t id, bool autoKill) {
    if (Core* c = Find(id)) c->autoKill = autoKill;
}
void SetUnscaled(uint64_t id, bool unscaled) {
    if (Core* c = Find(id)) c->unscaled = unscaled;
}
void SetTarget(uint64_t id, const Object* target) {
    Core* c = Find(id);
    if (!c) return;
    c->target = target ? target->id() : ObjectId{};
    if (target) {
        c->watched.push_back(target->id());
        // Every enclosing sequence learns of the target, because the check before each step looks
        // only at the outermost one.
        for (Core* p = c->parent; p; p = p->parent) p->watched.push_back(target->id());
    }
}
void SetSpeed(uint64_t id, float speed) {
    if (Core* c = Find(id)) c->speed = std::max(0.f, speed);
}
void SetRelative(uint64_t id, bool relative) {
    Core* c = Find(id);
    if (Editable(c, "SetRelative") && c->property) c->property->relative = relative;
}
void From(uint64_t id, bool relative) {
    Core* c = Find(id);
    if (Editable(c, "From") && c->property) c->property->MakeFrom(relative);
}
void SetCallback(uint64_t id, Callback which, std::function<void()> fn) {
    Core* c = Find(id);
    if (!c) return;
    switch (which) {
        case Callback::Start: c->onStart = std::move(fn); break;
        case Callback::Update: c->onUpdate = std::move(fn); break;
        case Callback::StepComplete: c->onStepComplete = std::move(fn); break;
        case Callback::Complete: c->onComplete = std::move(fn); break;
        case Callback::Kill: c->onKill = std::move(fn); break;
    }
}

void Kill(uint64_t id, bool complete) {
    Core* c = FindTop(id, "Kill");
    if (!c) return;
    Busy busy;
    // An endless tween has no end to jump to, so it is killed where it stands.
    if (complete && c->loops >= 0 && !c->complete) {
        if (!TargetsAlive(*c)) {
            KillCore(*c, false);
            return;
        }
        c->delayComplete = true;
        GotoTime(*c, c->FullDuration(), false);
    }
    KillCore(*c, true);
}
void Complete(uint64_t id) {
    Core* c = FindTop(id, "Complete");
    if (!c || c->loops < 0 || c->complete) return;
    Busy busy;
    if (!TargetsAlive(*c)) {
        KillCore(*c, false);
        return;
    }
    c->delayComplete = true;
    GotoTime(*c, c->FullDuration(), false);
    // onComplete may have killed or restarted the tween, so both flags are read again.
    if (!c->killed && c->complete && c->autoKill) KillCore(*c, true);
}
void Pause(uint64_t id) {
    if (Core* c = FindTop(id, "Pause")) c->playing = false;
}
void Play(uint64_t id) {
    if (Core* c = FindTop(id, "Play")) c->playing = true;
}
void Restart(uint64_t id, bool includeDelay) {
    Core* c = FindTop(id, "Restart");
    if (!c) return;
    Busy busy;
    RewindCore(*c, includeDelay);
    c->playing = true;
}
void Rewind(uint64_t id, bool includeDelay) {
    Core* c = FindTop(id, "Rewind");
    if (!c) return;
    Busy busy;
    RewindCore(*c, includeDelay);
    c->playing = false;
}
void Goto(uint64_t id, float elapsed, bool andPlay) {
    Core* c = FindTop(id, "Goto");
    if (!c) return;
    Busy busy;
    if (!TargetsAlive(*c)) {
        KillCore(*c, false);
        return;
    }
    c->delayComplete = true;
    // Silent: neither the tween's own callbacks nor those placed in a sequence fire on the jump.
    GotoTime(*c, std::max(0.f, elapsed), true);
    if (!c->killed) c->playing = andPlay;
}

void Insert(uint64_t seq, float at, uint64_t tween) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "Insert")) return;
    if (auto t = Adopt(s, tween)) InsertCore(s, std::max(0.f, at), std::move(t));
}
void Append(uint64_t seq, uint64_t tween) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "Append")) return;
    if (auto t = Adopt(s, tween)) InsertCore(s, s->duration, std::move(t));
}
void Join(uint64_t seq, uint64_t tween) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "Join")) return;
    if (auto t = Adopt(s, tween)) {
        double at = s->lastJoinStart;
        InsertCore(s, at, std::move(t));
        // InsertCore moved the join point to the start after the delay. Putting it back lets
        // several joins share one point: at 2, a tween delayed by 0.5 starts at 2.5, yet the next
        // join is again at 2.
        s->lastJoinStart = at;
    }
}
void PrependInterval(uint64_t seq, float interval) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "PrependInterval") || interval <= 0) return;
    for (Item& it : s->items) {
        it.start += interval;
        it.end += interval;
    }
    s->duration += interval;
}
void Prepend(uint64_t seq, uint64_t tween) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "Prepend")) return;
    // Adopted before anything shifts, so a refused tween leaves the timeline as it was.
    auto t = Adopt(s, tween);
    if (!t) return;
    // The room made covers the delay as well as all loops, since InsertCore turns the delay into a
    // later start.
    double len = t->delay + t->FullDuration();
    for (Item& it : s->items) {
        it.start += len;
        it.end += len;
    }
    s->duration += len;
    InsertCore(s, 0, std::move(t));
    // Prepended items play first.
    std::rotate(s->items.rbegin(), s->items.rbegin() + 1, s->items.rend());
}
void AppendInterval(uint64_t seq, float interval) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "AppendInterval")) return;
    // An interval adds no item, only length. A following Join starts where the interval starts.
    s->lastJoinStart = s->duration;
    s->duration += std::max(0.f, interval);
}
void InsertCallback(uint64_t seq, float at, std::function<void()> fn) {
    Core* s = Find(seq);
    if (!s || !s->isSequence || !Editable(s, "InsertCallback")) return;
    double start = std::max(0.f, at);
    // An item without a tween and with no length; ApplySequence recognises it by its callback.
    s->items.push_back({start, start, nullptr, std::move(fn)});
    s->lastJoinStart = start;
    s->duration = std::max(s->duration, start);
}
void AppendCallback(uint64_t seq, std::function<void()> fn) {
    Core* s = Find(seq);
    if (!s) return;
    InsertCallback(seq, static_cast<float>(s->duration), std::move(fn));
}

}  // namespace tween_detail

using namespace tween_detail;

Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // Shared by getter and setter, so the value stands in for a property and lives as long as
    // either of them.
    auto value = std::make_shared<float>(from);
    return To<float>([value] { return *value; },
                     [value, fn = std::move(onValue)](const float& v) {
                         *value = v;
                         if (fn) fn(v);
                     },
                     to, duration);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool unscaledTime) {
    Sequence s = NewSequence();
    // The sequence is as long as the delay and has the callback at its end. Even with no delay,
    // the callback waits for the next update.
    s.AppendInterval(std::max(0.f, delay)).AppendCallback(std::move(fn)).SetUpdate(unscaledTime);
    return s;
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    ObjectId id = target->id();
    std::vector<uint64_t> ids;
    for (auto& c : S().top)
        if (c && !c->killed && c->target == id) ids.push_back(c->id);
    // Ids are gathered first, because callbacks run by Kill may add to the list or cause it to be
    // purged while it is being walked.
    for (uint64_t i : ids) tween_detail::Kill(i, complete);
    return static_cast<int>(ids.size());
}

int Tweens::KillAll(bool complete) {
    std::vector<uint64_t> ids;
    for (auto& c : S().top)
        if (c && !c->killed) ids.push_back(c->id);
    for (uint64_t i : ids) tween_detail::Kill(i, complete);
    return static_cast<int>(ids.size());
}

bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    for (auto& c : S().top)
        if (c && !c->killed && c->target == target->id() && c->playing && !c->complete) return true;
    return false;
}

int Tweens::activeCount() {
    int n = 0;
    for (auto& c : S().top) n += (c && !c->killed) ? 1 : 0;
    return n;
}
int Tweens::playingCount() {
    int n = 0;
    for (auto& c : S().top) n += (c && !c->killed && c->playing && !c->complete) ? 1 : 0;
    return n;
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    State& s = S();
    Busy busy;
    // Tweens made by callbacks during this pass take their first step next frame.
    const size_t n = s.top.size();
    // Walks by index because a callback may create tweens and make the list reallocate. Nothing is
    // erased meanwhile, as the Busy scope is open.
    for (size_t i = 0; i < n; ++i) {
        if (!s.top[i] || s.top[i]->killed) continue;
        Core& c = *s.top[i];
        // Checked before the paused test, so a paused tween whose target is gone is killed too.
        if (!TargetsAlive(c)) {
            KillCore(c, false);
            continue;
        }
        if (!c.playing || c.complete) continue;
        // Speed scales the delay as well as the tween, since Advance takes both from this value.
        double dt = static_cast<double>(c.unscaled ? unscaledDeltaTime : deltaTime) * c.speed;
        Advance(c, dt);
        if (!c.killed && c.complete && c.autoKill) KillCore(c, true);
    }
}

void Tweens::EnsureHooked() {
    State& s = S();
    // A non-zero hook value means the update is already registered, so further tweens do not add
    // it again.
    if (s.hook) return;
    s.hook = FrameLoop::AddHook(FramePhase::Tweens, [] { Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

}  // namespace engine
