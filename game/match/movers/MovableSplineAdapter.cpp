#include "game/match/movers/MovableSplineAdapter.h"

#include <cmath>

#include "engine/motion/SplineController.h"

void MovableSplineAdapter::Awake() {
    _splineController = GetComponent<engine::SplineController>();
    _cachedTransform = transform();
}

void MovableSplineAdapter::SetSpline(engine::Spline* spline) {
    _cachedSpline = spline;
    if (auto* c = _splineController.get()) c->SetSpline(spline);
}

void MovableSplineAdapter::RemoveSpline() {
    if (auto* c = _splineController.get()) c->SetSpline(nullptr);
}

void MovableSplineAdapter::RestoreSpline() {
    if (auto* c = _splineController.get()) {
        c->SetSpline(_cachedSpline.get());
        c->Place();
    }
}

void MovableSplineAdapter::SetInitialPosition(float f) {
    if (auto* c = _splineController.get()) c->SetPosition(f);
}

void MovableSplineAdapter::SetXOffset(float x) {
    _xOffset = x;
    if (auto* c = _splineController.get()) c->offset = x;
}

void MovableSplineAdapter::SetSpeed(float s) {
    if (auto* c = _splineController.get()) {
        c->forward = s > 0;
        c->speed = std::abs(s);
    }
}

void MovableSplineAdapter::ResetMovablePosition() {
    if (engine::Transform* t = _cachedTransform.get()) {
        t->set_localPosition(engine::Vector3(_xOffset, 0, 0));
        t->set_localRotation(engine::Quat::identity);
    }
}
