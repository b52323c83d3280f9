/*
 * Plays repeating bursts of scale, move and rotation tweens on its object while enabled.
 * StartPulse first captures the rest pose, then starts a separate sequence for each enabled
 * effect, all measured from that pose. Scale and rotation tween plain fields that an update
 * callback copies to the transform; movement tweens the position directly. Each clear method kills
 * its sequence and puts its part of the pose back, so clearing has to come before any new capture.
 */
#include "game/ui/QixPulse.h"

#include <algorithm>

#include "engine/tween/TweenProperties.h"

using namespace engine;

namespace Quobix::UI {

void QixPulse::Awake() { _thisTransform = transform(); }

void QixPulse::OnEnable() {
    // Restores the old rest pose before StartPulse captures again; otherwise a half-finished beat
    // could be recorded as the new rest. On the first enable there is nothing to restore.
    if (_initialised) ClearAllTweensAndTimers();
    StartPulse(false);
}

void QixPulse::OnDisable() {
    if (_initialised) ClearAllTweensAndTimers();
}

void QixPulse::OnDestroy() { ClearAllTweensAndTimers(); }

void QixPulse::StartPulse(bool scaleOverride) {
    Init(scaleOverride);
    if (scaleEnabled) StartScaleTween();
    if (moveEnabled) StartMoveTween();
    if (rotateEnabled) StartRotTween();
}

void QixPulse::Init(bool scaleOverride) {
    Transform* t = transform();
    // With the override the rest scale is taken as 1 whatever the object has now, and
    // ClearScaleTween will apply that value.
    initialScale = scaleOverride ? Vector3(1) : t->localScale();
    initialPosition = t->localPosition();
    initialRotation = t->localEulerAngles();
    // Kept beside the Euler angles: those supply the z angle for rocking, while this restores the
    // rotation without a conversion.
    _initialRotationQ = t->localRotation();
    _initialised = true;
}

void QixPulse::StartScaleTween() {
    ClearScaleTween();
    ScaleXTemp = initialScale.x;
    ScaleYTemp = initialScale.y;
    Sequence s = Tweens::NewSequence().SetTarget(this);
    // Yoyo counts each leg as a loop, so a beat takes two. Two beats from a rest of 1 run 1, 1.1,
    // 1, 1.1, 1 and end at rest.
    Tween x = Tweens::To<float>([this] { return ScaleXTemp; }, [this](const float& v) { ScaleXTemp = v; },
                                targetScaleX, xScaleDuration)
                  .SetLoops(2 * scaleBeats, LoopType::Yoyo)
                  .SetEase(Ease::OutQuad)
                  .SetDelay(std::max(yScaleDuration - xScaleDuration, 0.f) * 0.5f);
    Tween y = Tweens::To<float>([this] { return ScaleYTemp; }, [this](const float& v) { ScaleYTemp = v; },
                                targetScaleY, yScaleDuration)
                  .SetLoops(2 * scaleBeats, LoopType::Yoyo)
                  .SetEase(Ease::OutQuad)
                  .SetDelay(std::max(xScaleDuration - yScaleDuration, 0.f) * 0.5f);
    // Both axes start together at 0, and the pause is appended after the longer of them.
    s.Insert(0, x).Insert(0, y).AppendInterval(interscaleDelay);
    // The callbacks hold a bare this, so the sequence must not outlive the component; OnDestroy
    // kills it.
    s.SetLoops(totalScales).OnUpdate([this] { OnScaleUpdate(); });
    scaleChain = s;
}

void QixPulse::OnScaleUpdate() {
    Transform* t = transform();
    t->set_localScale({ScaleXTemp, ScaleYTemp, t->localScale().z});
}

void QixPulse::StartMoveTween() {
    ClearMoveTween();
    Sequence s = Tweens::NewSequence().SetTarget(this);
    // The offset is added to the captured rest position, so bursts do not drift: with a rest y of
    // 10 and the default offset, it moves to 15 and back.
    s.Insert(0, TweenLocalMove(transform(), initialPosition + Vector3(xOffset, yOffset, 0), moveDuration)
                    .SetLoops(2 * moveBeats, LoopType::Yoyo)
                    .SetEase(Ease::OutQuad));
    s.AppendInterval(intermoveDelay).SetLoops(totalMoves);
    moveChain = s;
}

void QixPulse::StartRotTween() {
    ClearRotTween();
    const float rest = initialRotation.z;
    RotTemp = rest;
    Sequence s = Tweens::NewSequence().SetTarget(this);
    // rotDuration covers one beat of four steps, so the default 0.25 s gives 0.0625 s a step. zRot
    // is an absolute angle, not an offset from rest.
    const float quarter = rotDuration / 4.f;
    auto rot = [this, quarter](float to, Ease e) {
        return Tweens::To<float>([this] { return RotTemp; }, [this](const float& v) { RotTemp = v; }, to, quarter)
            .SetEase(e);
    };
    for (int b = 0; b < rotBeats; ++b) {
        s.Append(rot(zRot, Ease::OutSine));
        s.Append(rot(rest, Ease::InSine));
        s.Append(rot(zRot, Ease::OutSine));
        s.Append(rot(rest, Ease::InQuad));
    }
    s.AppendInterval(interrotDelay).SetLoops(totalRots).OnUpdate([this] { OnRotUpdate(); });
    rotChain = s;
}

void QixPulse::OnRotUpdate() {
    Transform* t = transform();
    Vector3 e = t->localEulerAngles();
    // Just z comes from the tween; x and y are read back and kept.
    t->set_localEulerAngles({e.x, e.y, RotTemp});
}

// Each clear puts back only a rest state this pulse captured: one that never ran leaves
// the object alone.
void QixPulse::ClearScaleTween() {
    scaleChain.Kill();
    if (_initialised) transform()->set_localScale(initialScale);
}

void QixPulse::ClearMoveTween() {
    moveChain.Kill();
    if (_initialised) transform()->set_localPosition(initialPosition);
}

void QixPulse::ClearRotTween() {
    rotChain.Kill();
    rotChain = Sequence();
    if (_initialised) transform()->set_localRotation(_initialRotationQ);
}

void QixPulse::ClearAllTweensAndTimers() {
    // Kills by target, so tweens that other code bound to this transform stop too. The clears
    // below then write the rest pose with nothing left running against them.
    Tweens::Kill(transform());
    Tweens::Kill(this);
    ClearScaleTween();
    ClearMoveTween();
    ClearRotTween();
    StopAllCoroutines();
}

}  // namespace Quobix::UI
