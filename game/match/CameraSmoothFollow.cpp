/*
 * Places the camera behind its target once per frame, after the regular updates. Heading and
 * height are smoothed while the horizontal position is derived directly from the target; distance
 * and height then step toward their wanted values for the next frame.
 */
#include "game/match/CameraSmoothFollow.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"

using namespace engine;

void CameraSmoothFollow::Start() {
    _cachedTransform = transform();
    // A manager may have asked for a distance before the first frame.
    if (!_targetsSet) {
        _targetDistance = distance;
        _targetHeight = height;
    }
}

void CameraSmoothFollow::SnapDistance(float d, float h) {
    // Current and wanted values end up equal, so Follow has nothing left to ease.
    distance = d;
    height = h;
    _targetDistance = d;
    _targetHeight = h;
    _targetsSet = true;
}

void CameraSmoothFollow::LateUpdate() { Follow(Time::deltaTime()); }

void CameraSmoothFollow::Follow(float dt) {
    Transform* t = target.get();
    if (!t) return;
    Transform* self = _cachedTransform ? _cachedTransform.get() : transform();

    const Vector3 targetPos = t->position();
    const float wantedAngle = t->eulerAngles().y;
    const float wantedHeight = targetPos.y + height * zoom;

    // Damping times dt is the share of the gap closed: 3 at 0.02 s closes 6 percent of the turn.
    const float angle = Mathf::LerpAngle(self->eulerAngles().y, wantedAngle, rotationDamping * dt);
    const float h = Mathf::Lerp(self->position().y, wantedHeight, heightDamping * dt);

    Vector3 pos = targetPos - Quat::Euler(0, angle, 0) * Vec3::forward * (distance * zoom);
    pos.y = h;
    self->set_position(pos);
    self->LookAt(targetPos);

    constexpr float smallest = std::numeric_limits<float>::denorm_min();
    // At 30 units per second a 0.02 s frame moves the distance by at most 0.6.
    if (std::fabs(_targetDistance - distance) > smallest)
        distance = Mathf::MoveTowards(distance, _targetDistance, ZOOM_SPEED * dt);
    if (std::fabs(_targetHeight - height) > smallest)
        height = Mathf::MoveTowards(height, _targetHeight, ZOOM_SPEED * dt);
}
