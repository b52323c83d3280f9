#pragma once
// The mover's handle on its path follower: which path, where on it, how fast and how far
// to the side. Remembers the path while the mover is off it (falling into a vorl).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"

class MovableSplineAdapter : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;

    void SetSpline(engine::Spline* spline);
    void RemoveSpline();
    void RestoreSpline();
    // Relative position along the path, 0 to 1.
    void SetInitialPosition(float f);
    void SetXOffset(float x);
    // Forward along the path when s > 0, backward otherwise, at |s|.
    void SetSpeed(float s);
    void ResetMovablePosition();
    // Far from every vorl and out of sight a mover sleeps: it keeps its place on the path
    // up to date but stays where it stands, out of the physics world (its colliders off),
    // so that it costs nothing; Wake puts it back on its path. Only a mover on its path
    // that has been placed once can sleep.
    bool Sleep();
    void Wake();
    bool Asleep() const;

    engine::Spline* CachedSpline() const { return _cachedSpline.get(); }
    engine::SplineController* Controller() const { return _splineController.get(); }
    float XOffset() const { return _xOffset; }

private:
    engine::Ref<engine::SplineController> _splineController;
    engine::Ref<engine::Spline> _cachedSpline;
    engine::Ref<engine::Transform> _cachedTransform;
    std::vector<engine::Ref<engine::Collider>> _sleptColliders;
    float _xOffset = 0;
};
