/*
 * Walks an object along a spline by a relative position. The manual update that matches updateMode
 * calls Advance, which moves the position on and then either places the object or, while asleep,
 * only adds up the distance walked.
 */
#include "engine/motion/SplineController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/motion/Spline.h"

namespace engine {

// A new path or place: the object is not at its place until placed again.
void SplineController::SetSpline(Spline* s) {
    _spline = s;
    _placed = false;
}
Spline* SplineController::spline() const { return _spline.get(); }

void SplineController::Start() {
    if (onStart) onStart(this);
}

void SplineController::ManualUpdate() {
    if (updateMode == UpdateMode::Frame) Advance(Time::deltaTime());
}

void SplineController::ManualFixedUpdate() {
    if (updateMode == UpdateMode::Fixed) Advance(Time::deltaTime());
}

void SplineController::Advance(float dt) {
    if (!isActiveAndEnabled()) return;
    Spline* s = _spline.get();
    if (!s) return;
    const float length = s->Length();
    if (length <= 0) return;
    // Speed is in world units, so it is divided by the length: speed 2 for 0.5 s on a path of 10
    // adds 0.1.
    _position += (forward ? 1.f : -1.f) * speed * dt / length;
    if (s->closed()) {
        _position = Mathf::Repeat(_position, 1.f);
    } else if (_position > 1.f || _position < 0.f) {
        // An open path is walked back and forth.
        _position = Mathf::Clamp(_position, 0.f, 1.f);
        forward = !forward;
    }
    if (_asleep) _walkedAsleep += speed * dt;
    else Place();
}

bool SplineController::Sleep() {
    if (!_placed) return false;
    _asleep = true;
    return true;
}

void SplineController::Place() {
    Spline* s = _spline.get();
    if (!s) return;
    _placed = true;
    _asleep = false;
    _walkedAsleep = 0.f;
    // SetPosition takes any value, so the range is enforced here.
    const float d = Mathf::Clamp(_position, 0.f, 1.f) * s->Length();
    Vector3 dir = s->GetTangent(d);
    if (!forward) dir = -dir;
    // Taken after the direction is flipped, so a walker on its way back has its offset on the
    // other side of the path.
    const Vector3 side = Vec3::Normalized(Vec3::Cross(Vec3::up, dir));
    transform()->SetPositionAndRotation(s->GetPoint(d) + side * offset, Quat::LookRotation(dir));
}

}  // namespace engine
