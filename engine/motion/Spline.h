#pragma once
// A path of points in its object's space: its length, and the world point and tangent at a
// distance along it. An open path stops at its ends; a closed one loops.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Spline : public Behaviour {
public:
    // Set by the manager that runs the paths' manual updates; called when a path starts.
    static inline std::function<void(Spline*)> onStart;

    void SetPoints(std::vector<Vector3> localPoints, bool closed = false);
    const std::vector<Vector3>& points() const { return _points; }
    bool closed() const { return _closed; }

    // World-space length of the path.
    float Length() const;
    // World point at a distance from the first point (wrapped on a closed path, clamped on an open one).
    Vector3 GetPoint(float distance) const;
    // Unit world direction of travel at a distance.
    Vector3 GetTangent(float distance) const;

    void Start() override;
    // Refits the world-space path after its object moved (the map turns once it has loaded).
    void ManualUpdate();

private:
    void Refresh() const;
    // Segment index and the share of it at a distance.
    void Locate(float distance, size_t& segment, float& t) const;

    std::vector<Vector3> _points;
    bool _closed = false;
    mutable std::vector<Vector3> _world;
    mutable std::vector<float> _cumulative;  // distance at each world point
    mutable uint64_t _fittedVersion = ~0ull;
    mutable bool _dirty = true;
};

}  // namespace engine
