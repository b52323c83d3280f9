/*
 * Passes a mover's path, place, speed and side offset on to its SplineController, and keeps the
 * path and offset for itself. That copy lets RemoveSpline detach a falling mover and RestoreSpline
 * attach it again later. Start registers the mover with the SplineControllerManager, and Sleep and
 * Wake are a pair joined by the list of colliders that Sleep turned off.
 */
#include "game/match/movers/MovableSplineAdapter.h"

#include <cmath>

#include "engine/motion/SplineController.h"
#include "game/match/SplineControllerManager.h"

void MovableSplineAdapter::Awake() {
    _splineController = GetComponent<engine::SplineController>();
    _cachedTransform = transform();
}

void MovableSplineAdapter::Start() {
    if (SplineControllerManager::Instance) SplineControllerManager::Instance->RegisterMover(this);
}

void MovableSplineAdapter::SetSpline(engine::Spline* spline) {
    _cachedSpline = spline;
    if (auto* c = _splineController.get()) c->SetSpline(spline);
}

void MovableSplineAdapter::RemoveSpline() {
    // _cachedSpline is left alone here, as RestoreSpline needs it.
    if (auto* c = _splineController.get()) c->SetSpline(nullptr);
}

void MovableSplineAdapter::RestoreSpline() {
    if (auto* c = _splineController.get()) c->SetSpline(_cachedSpline.get());
    // A mover that was asleep gets its colliders back here too.
    Wake();
}

bool MovableSplineAdapter::Sleep() {
    engine::SplineController* c = _splineController.get();
    // The controller's own Sleep is asked last, after the cheap checks; if it refuses, no collider
    // has been touched.
    if (!c || c->asleep() || !c->spline() || !c->Sleep()) return false;
    _sleptColliders.clear();
    for (engine::Collider* col : GetComponentsInChildren<engine::Collider>())
        if (col->enabled()) {
            col->set_enabled(false);
            // Only colliders that were on are listed, so Wake does not turn on one that was
            // already off.
            _sleptColliders.emplace_back(col);
        }
    return true;
}

void MovableSplineAdapter::Wake() {
    for (const auto& ref : _sleptColliders)
        if (engine::Collider* col = ref.get()) col->set_enabled(true);
    // With the list empty, a second Wake changes no collider and only places the mover again.
    _sleptColliders.clear();
    if (auto* c = _splineController.get()) c->Place();
}

bool MovableSplineAdapter::Asleep() const {
    const engine::SplineController* c = _splineController.get();
    return c && c->asleep();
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
        // The sign becomes the direction and the size the speed: -1.5 gives forward false and
        // speed 1.5.
        c->forward = s > 0;
        c->speed = std::abs(s);
    }
}

void MovableSplineAdapter::ResetMovablePosition() {
    if (engine::Transform* t = _cachedTransform.get()) {
        // Local to the parent: the side offset is kept, and height and depth go back to zero.
        t->set_localPosition(engine::Vector3(_xOffset, 0, 0));
        t->set_localRotation(engine::Quat::identity);
    }
}
