/*
 * Simulates a burst of icons and draws them as quads in one mesh. The Trigger variants store the
 * end points and reset the particles; Update then advances them through Step, and OnPopulateMesh
 * draws the result. The live icons are the indices from _activeStartIndex up to, but not
 * including, _activeCount: releases move the upper end and arrivals the lower one. This works
 * because icons are released in index order and, with a collectInterval of 0 or more, never
 * overtake one another.
 */
#include "game/ui/QixCurrencyExplosion.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace Quobix::UI {
namespace {
Vector2 Mix(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
}  // namespace

// The end points stay stored, so the shorter variants reuse whichever one they do not set.
void QixCurrencyExplosion::Trigger(int amount, RectTransform* from, RectTransform* to) {
    source = from;
    target = to;
    Trigger(amount);
}
void QixCurrencyExplosion::Trigger(int amount, RectTransform* targetTransform) {
    target = targetTransform;
    Trigger(amount);
}
// Has its own name because its parameter types match those of the overload above that sets the
// target.
void QixCurrencyExplosion::TriggerFrom(int amount, RectTransform* from) {
    source = from;
    Trigger(amount);
}

// The position is passed as a screen point with no camera, which relies on world positions being
// screen pixels. A null rect yields the local origin.
Vector2 QixCurrencyExplosion::ToLocal(RectTransform* rect) const {
    if (!rect) return Vector2(0);
    Vector3 world = rect->transform()->position();
    Vector2 local(0);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), Vector2(world.x, world.y), nullptr,
                                                             local);
    return local;
}

// Reads _sourceLocal, so Trigger must set that first. A distance of 50 at 90 degrees lands 50
// units to the right of the source.
Vector2 QixCurrencyExplosion::RandomDestination() const {
    const float d = Random::Range(explodeDistanceRange.x, explodeDistanceRange.y);
    const float a = Random::Range(explodeAngleRange.x, explodeAngleRange.y) * Mathf::Deg2Rad;
    return _sourceLocal + Vector2(std::sin(a), std::cos(a)) * d;  // 0 points up, 90 right
}

// Starts a burst and replaces a running one, whose remaining icons are dropped. The end points are
// converted once here, so icons do not follow a source or target that moves later. A negative
// count is treated as 0.
void QixCurrencyExplosion::Trigger(int n) {
    _count = std::max(0, n);
    _sourceLocal = ToLocal(source.get());
    _targetLocal = ToLocal(target.get());
    if (static_cast<int>(_particles.size()) < _count) _particles.resize(static_cast<size_t>(_count));
    _emit = true;
    _activeCount = 0;
    _activeStartIndex = 0;
    _explodeIntervalTimer = explodeInterval;
    _completeRaised = false;
    for (int i = 0; i < _count; ++i) {
        CurrencyParticle& p = _particles[static_cast<size_t>(i)];
        p.Point = _sourceLocal;
        p.Duration = 0;
        p.Alpha = 1;
        p.State = ParticleState::Exploding;
        p.ExplodeDestination = RandomDestination();
        p.CollectPoint = Vector2(0);
        p.CollectDuration = 0;
    }
    // The ease types are resolved at the first trigger only; later changes to them have no effect.
    if (!_explodeEase) {
        _explodeEase = Eases::ToFunction(explodeEaseType);
        _collectEase = Eases::ToFunction(collectEaseType);
        _scaleEase = Eases::ToFunction(targetScaleEase);
    }
    SetVerticesDirty();
}

void QixCurrencyExplosion::Update() {
    if (_emit) Step(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void QixCurrencyExplosion::Step(float dt) {
    if (explodeInterval <= 0) {
        _activeCount = _count;
    } else if (_activeCount < _count) {
        // At most one icon is released per step, and time overrun is not carried over. With an
        // interval of 0.01 and steps of 0.016 the first step only runs the timer down to -0.006,
        // and from the second step on one icon leaves per step.
        if (_explodeIntervalTimer <= 0) {
            _explodeIntervalTimer = explodeInterval;
            ++_activeCount;
        }
        _explodeIntervalTimer -= dt;
    }
    for (int i = _activeStartIndex; i < _activeCount; ++i) {
        CurrencyParticle& p = _particles[static_cast<size_t>(i)];
        switch (p.State) {
            case ParticleState::Exploding:
                // A duration of 0 fails this test at once, so the division below never sees it.
                if (p.Duration < explodeDuration) {
                    const float t = p.Duration / explodeDuration;
                    p.Point = Mix(_sourceLocal, p.ExplodeDestination, _explodeEase(t, 1, 0, 0));
                    const float a = Mathf::Clamp01(alphaCurve.Evaluate(t));
                    // 0.5 gives 128; full opacity is handled apart because 1 * 256 would not fit a
                    // byte.
                    p.Alpha = a >= 1.f ? 255 : static_cast<uint8_t>(std::floor(a * 256.f));
                    p.Duration += dt;
                } else {
                    // Waiting and collecting icons keep the opacity they flew out with.
                    p.CollectPoint = p.Point;
                    p.Duration = 0;
                    p.State = ParticleState::Waiting;
                    // The wait grows with the index, which makes the icons leave in turn: at an
                    // interval of 0.1, icon 3 waits 0.3 seconds.
                    p.CollectDuration = collectInterval * static_cast<float>(i);
                }
                break;
            case ParticleState::Waiting:
                if (p.Duration < p.CollectDuration) {
                    p.Duration += dt;
                } else {
                    p.State = ParticleState::Collecting;
                    p.Duration = 0;
                }
                break;
            case ParticleState::Collecting:
                if (p.Duration < collectDuration) {
                    p.Point = Mix(p.CollectPoint, _targetLocal, _collectEase(p.Duration / collectDuration, 1, 0, 0));
                    p.Duration += dt;
                } else {
                    // Handlers run inside this loop, before the arrived icon leaves the live
                    // range.
                    ObjectComplete.Invoke();
                    // Each arrival restarts the pop, even if the previous one is still running.
                    _scaleTimer = 0;
                    _doScale = true;
                    ++_activeStartIndex;
                }
                break;
        }
    }
    if (_doScale) {
        Transform* t = target ? target->transform() : nullptr;  // a destroyed target is left alone
        if (_scaleTimer < targetScaleDuration) {
            // Falls from targetScale to 1, unclamped so that an ease may overshoot. With the
            // defaults, halfway through InQuad gives 0.25, hence 1.2 - 0.2 * 0.25 = 1.15.
            const float s = Mathf::LerpUnclamped(targetScale, 1.f, _scaleEase(_scaleTimer / targetScaleDuration, 1, 0, 0));
            if (t) t->set_localScale(Vector3(s));
            _scaleTimer += dt;
        } else {
            _doScale = false;
            // The pop ends at scale 1, not at a remembered scale, so the target should rest at 1.
            if (t) t->set_localScale(Vector3(1));
            // Only once every icon of this burst has arrived, not when the released ones have.
            if (!_completeRaised && _count > 0 && _activeStartIndex == _count) {
                // Set before the handlers run: one that triggers a new burst clears the flag
                // again, and setting it afterwards would silence that burst.
                _completeRaised = true;
                ExplosionComplete.Invoke(this);
            }
        }
    }
    SetVerticesDirty();
}

void QixCurrencyExplosion::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Vector4 uv(0);
    if (auto s = overrideSprite()) uv = s->outerUV();
    Color32 c = Color32::From(color());
    for (int i = _activeStartIndex; i < _activeCount; ++i) {
        const CurrencyParticle& p = _particles[static_cast<size_t>(i)];
        // The icon's opacity replaces the alpha of the image colour; only the tint is kept.
        c.a = p.Alpha;
        UIVertex q[4];
        // size is half an edge, so 20 draws a quad of 40 by 40.
        q[0] = {Vector3(p.Point + Vector2(-size, -size), 0), c, {uv.x, uv.y}};
        q[1] = {Vector3(p.Point + Vector2(-size, size), 0), c, {uv.x, uv.w}};
        q[2] = {Vector3(p.Point + Vector2(size, size), 0), c, {uv.z, uv.w}};
        q[3] = {Vector3(p.Point + Vector2(size, -size), 0), c, {uv.z, uv.y}};
        vh.AddUIVertexQuad(q);
    }
}

}  // namespace Quobix::UI
