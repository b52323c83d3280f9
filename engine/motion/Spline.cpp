/*
 * Fits local points to world space and answers lengths, points and tangents by distance. The
 * queries call Refresh first, which rebuilds the cached world points and running distances only
 * when the points or the transform's version changed. The cache is mutable so that const queries
 * can refit it.
 */
#include "engine/motion/Spline.h"

#include "engine/core/GameObject.h"

namespace engine {

void Spline::SetPoints(std::vector<Vector3> localPoints, bool closed) {
    _points = std::move(localPoints);
    _closed = closed;
    _dirty = true;
}

void Spline::Start() {
    if (onStart) onStart(this);
}

void Spline::ManualUpdate() { Refresh(); }

void Spline::Refresh() const {
    const Transform* t = transform();
    if (!_dirty && t && t->version() == _fittedVersion) return;
    _dirty = false;
    _fittedVersion = t ? t->version() : 0;
    _world.clear();
    _cumulative.clear();
    for (const Vector3& p : _points) _world.push_back(t ? t->TransformPoint(p) : p);
    // Repeating the first point gives the loop its closing segment; one or two points are left as
    // they are.
    if (_closed && _world.size() > 2) _world.push_back(_world.front());
    float sum = 0;
    for (size_t i = 0; i < _world.size(); ++i) {
        if (i) sum += Vec3::Distance(_world[i - 1], _world[i]);
        _cumulative.push_back(sum);
    }
}

float Spline::Length() const {
    Refresh();
    return _cumulative.empty() ? 0.f : _cumulative.back();
}

// Needs a fresh cache with at least two world points, since it reads the one after the segment.
// With running distances 0, 3, 7, a distance of 5 gives segment 1 and t = (5 - 3) / 4 = 0.5.
void Spline::Locate(float distance, size_t& segment, float& t) const {
    const float length = _cumulative.back();
    if (_closed && length > 0) distance = Mathf::Repeat(distance, length);
    distance = Mathf::Clamp(distance, 0.f, length);
    segment = 0;
    while (segment + 2 < _world.size() && _cumulative[segment + 1] < distance) ++segment;
    const float span = _cumulative[segment + 1] - _cumulative[segment];
    t = span > 0 ? (distance - _cumulative[segment]) / span : 0.f;
}

Vector3 Spline::GetPoint(float distance) const {
    Refresh();
    if (_world.empty()) return transform() ? transform()->position() : Vec3::zero;
    if (_world.size() == 1) return _world.front();
    size_t s;
    float t;
    Locate(distance, s, t);
    return Vec3::Lerp(_world[s], _world[s + 1], t);
}

Vector3 Spline::GetTangent(float distance) const {
    Refresh();
    if (_world.size() < 2) return Vec3::forward;
    size_t s;
    float t;
    Locate(distance, s, t);
    const Vector3 d = Vec3::Normalized(_world[s + 1] - _world[s]);
    return Vec3::Magnitude(d) > 0 ? d : Vec3::forward;
}

}  // namespace engine
