/*
 * Builds tweens that carry a transform's scale, position or rotation to an end value. Each one
 * gives Tweens::To a getter and a setter and is bound to the transform with SetTarget. Scale and
 * position go through OnTransform, while rotation makes its own tween because it animates a
 * progress value instead of the angles.
 */
#include "engine/tween/TweenProperties.h"

namespace engine {
namespace {
// Transform tweens keep a Ref: the tween dies with the transform, and the lambdas
// never run once it is gone.
template <class T>
Tween OnTransform(Transform* t, std::function<T(Transform*)> get, std::function<void(Transform*, const T&)> set,
                  const T& end, float duration) {
    Ref<Transform> ref(t);
    // Both closures copy ref and the accessors, so they do not depend on this call's parameters
    // after it returns.
    return Tweens::To<T>([ref, get] { return get(ref.get()); }, [ref, set](const T& v) { set(ref.get(), v); }, end,
                         duration)
        .SetTarget(t);
}
}  // namespace

Tween TweenLocalScale(Transform* t, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        t, [](Transform* x) { return x->localScale(); }, [](Transform* x, const Vector3& v) { x->set_localScale(v); },
        end, duration);
}
Tween TweenLocalScale(Transform* t, float uniform, float duration) {
    return TweenLocalScale(t, Vector3(uniform), duration);
}
Tween TweenLocalScaleX(Transform* t, float end, float duration) {
    return OnTransform<float>(
        t, [](Transform* x) { return x->localScale().x; },
        [](Transform* x, const float& v) {
            // The whole vector is read again on every set and only one axis replaced. Tweens on
            // different axes of one transform can therefore run together without undoing each
            // other's progress; the other single-axis setters work the same way.
            Vector3 s = x->localScale();
            s.x = v;
            x->set_localScale(s);
        },
        end, duration);
}
Tween TweenLocalScaleY(Transform* t, float end, float duration) {
    return OnTransform<float>(
        t, [](Transform* x) { return x->localScale().y; },
        [](Transform* x, const float& v) {
            Vector3 s = x->localScale();
            s.y = v;
            x->set_localScale(s);
        },
        end, duration);
}
Tween TweenLocalScaleZ(Transform* t, float end, float duration) {
    return OnTransform<float>(
        t, [](Transform* x) { return x->localScale().z; },
        [](Transform* x, const float& v) {
            Vector3 s = x->localScale();
            s.z = v;
            x->set_localScale(s);
        },
        end, duration);
}
Tween TweenLocalMove(Transform* t, const Vector3& end, float duration) {
    return OnTransform<Vector3>(
        t, [](Transform* x) { return x->localPosition(); },
        [](Transform* x, const Vector3& v) { x->set_localPosition(v); }, end, duration);
}
Tween TweenLocalMoveX(Transform* t, float end, float duration) {
    return OnTransform<float>(
        t, [](Transform* x) { return x->localPosition().x; },
        [](Transform* x, const float& v) {
            Vector3 p = x->localPosition();
            p.x = v;
            x->set_localPosition(p);
        },
        end, duration);
}
Tween TweenLocalMoveY(Transform* t, float end, float duration) {
    return OnTransform<float>(
        t, [](Transform* x) { return x->localPosition().y; },
        [](Transform* x, const float& v) {
            Vector3 p = x->localPosition();
            p.y = v;
            x->set_localPosition(p);
        },
        end, duration);
}
Tween TweenLocalMoveZ(Transform* t, float end, float duration) {
    return OnTransform<float>(
        t, [](Transform* x) { return x->localPosition().z; },
        [](Transform* x, const float& v) {
            Vector3 p = x->localPosition();
            p.z = v;
            x->set_localPosition(p);
        },
        end, duration);
}
Tween TweenMove(Transform* t, const Vector3& end, float duration) {
    // Uses position(), not localPosition(), so both the start and the end of the path are in world
    // space.
    return OnTransform<Vector3>(
        t, [](Transform* x) { return x->position(); }, [](Transform* x, const Vector3& v) { x->set_position(v); },
        end, duration);
}
Tween TweenLocalRotate(Transform* t, const Vector3& endEuler, float duration) {
    // Progress 0..1 between the angles at the tween's start and the end angles
    // unwrapped the short way round from them.
    struct Span {
        Vector3 start{0}, end{0};
    };
    // The getter fills the span and the setter reads it, so they must share one heap copy. The
    // getter has to run first: until then start and end are both zero.
    auto span = std::make_shared<Span>();
    Ref<Transform> ref(t);
    return Tweens::To<float>(
               [span, ref, endEuler] {
                   Vector3 s = ref->localEulerAngles();
                   span->start = s;
                   // DeltaAngle gives the signed short turn, so the end may leave the 0 to 360
                   // range. From 350 to 10 the turn is +20 and the end becomes 370; half way the
                   // setter writes 360, where blending 350 and 10 directly would give 180.
                   span->end = Vector3(s.x + Mathf::DeltaAngle(s.x, endEuler.x), s.y + Mathf::DeltaAngle(s.y, endEuler.y),
                                       s.z + Mathf::DeltaAngle(s.z, endEuler.z));
                   // The tweened value is the progress, which starts at 0 whatever the angles are
                   // and ends at 1.
                   return 0.f;
               },
               [span, ref](const float& p) { ref->set_localEulerAngles(span->start + (span->end - span->start) * p); },
               1.f, duration)
        .SetTarget(t);
}

}  // namespace engine
