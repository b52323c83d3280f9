#pragma once
// Moves its object along a path at a speed, forward or backward, at a sideways offset.
// Its steps are manual: the game's manager calls them once per frame, after each frame
// and once per physics step.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include "engine/motion/Spline.h"

namespace engine {


class SplineController : public Behaviour {
public:
    enum class UpdateMode { Frame, Fixed };

    // Set by the manager that runs the controllers' manual updates; called when one starts.
    static inline std::function<void(SplineController*)> onStart;

    float speed = 1.f;       // world units per second
    bool forward = true;     // travel toward the path's end
    float offset = 0.f;      // sideways, to the right of the direction of travel along the path
    UpdateMode updateMode = UpdateMode::Frame;

    // The path followed; none stops the object where it is.
    void SetSpline(Spline* s);
    Spline* spline() const;
    // Relative position along the path, 0 at its start and 1 at its end.
    float position() const { return _position; }
    void SetPosition(float relative) {
        _position = relative;
        _placed = false;
    }

    void Start() override;
    void ManualUpdate();
    void ManualLateUpdate() {}
    void ManualFixedUpdate();
    // Moves the object to its place on the path now, and wakes the follower.
    void Place();
    // Asleep, the follower keeps walking its path but leaves its object where it stands,
    // for one that nobody is near enough to see or meet; Place() wakes it. Refused (false)
    // before it has placed its object once.
    bool Sleep();
    bool asleep() const { return _asleep; }
    // Path length walked asleep: the object's place on the path is at most this far from
    // where the object stands.
    float walkedAsleep() const { return _walkedAsleep; }

private:
    void Advance(float dt);
    Ref<Spline> _spline;
    float _position = 0.f;
    bool _placed = false;
    bool _asleep = false;
    float _walkedAsleep = 0.f;
};

}  // namespace engine
