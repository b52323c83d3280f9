#pragma once
// The steering every computer-driven vorl shares: choosing a swallowable object among
// those of the running match, stepping straight towards a point at the vorl's speed,
// facing the motion, spotting other vorls nearby, dropping a target that fell out of
// the map, and roaming towards a far object while dead. The bot levels decide, each
// frame, what to steer towards.
//
// Bots move their own transform: no rigid-body motion, no wall test, no path finding.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/match/VorlController.h"

class FallingObjectBehaviour;
class Vorl;

namespace BotSteering {
// Below this height a target has fallen out of the map.
inline constexpr float OUT_OF_BOUNDS_HEIGHT = -300.f;
// Another vorl closer than 5 units is "around".
inline constexpr float AROUND_SQR_DISTANCE = 25.f;
inline constexpr float DEAD_ROAM_HOLD = 5.f;

struct Hold {
    float min, max;
    float Draw() const;  // a uniform draw, both ends possible
};

// Picks among squared distances with random slack: the closest one and any within
// an integer slack of 200..499 of it, or the furthest one and any within a real slack
// of 150..500 of it. Returns an index, or -1 for an empty list (no draw then).
int PickClosest(const std::vector<float>& sqrDistances);
int PickFurthest(const std::vector<float>& sqrDistances);
// The timer has run out once it lies in the past.
inline bool TimerRunOut(float timer, float now) { return timer - now < 0; }
// One frame's step from `from` towards `to`, at most maxDelta in 3D, keeping from's height.
engine::Vector3 StepTowards(const engine::Vector3& from, const engine::Vector3& to, float maxDelta);
// The engine's vector equality (a difference below 0.00001).
bool SamePosition(const engine::Vector3& a, const engine::Vector3& b);
}  // namespace BotSteering

class BotVorlController : public VorlController {
public:
    // Before the first frame: marks the vorl as a bot and caches the transform.
    void Start() override;

    engine::Transform* FindClosestTarget();
    engine::Transform* FindFurthestTarget();
    void SetDirection(const engine::Vector3& dir);
    bool DestroyTargetIfOutOfBounds();
    void GoToFurthestTarget();
    bool AreVorlAround();

    // Game-clock moment at which the current target is given up.
    float changeTargetTimer = 0;
    engine::Ref<FallingObjectBehaviour> targetObject;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> farTarget;
    float Sensitivity() const { return _sensitivity; }

protected:
    // Whether the running match lets the timed levels steer this frame.
    static bool MatchRunning(bool testPause);
    static float Now();
    bool TimerRunOut() const { return BotSteering::TimerRunOut(changeTargetTimer, Now()); }
    // Moves one frame towards p; returns the new position.
    engine::Vector3 MoveStep(const engine::Vector3& p);
    // Makes t (a search result) the target, held for `hold` seconds. False when t is none.
    bool TakeTarget(engine::Transform* t, const BotSteering::Hold& hold);
    // One frame on a held object target: drop it when it fell out of the map, step
    // towards it, give it up when its time is over, and flee to a far object when a vorl
    // of another size is close (not while already fleeing).
    void FollowTargetOrFlee(bool& runAway, const BotSteering::Hold& fleeHold);
    // Takes a near object (always when alwaysNear, else with chance nearChance) or a far one.
    void TakeNearOrFar(bool alwaysNear, float nearChance, const BotSteering::Hold& nearHold,
                       const BotSteering::Hold& farHold);
    // One frame of a level that wanders: roams while dead, keeps or flees its held target,
    // else takes a new one near or far (BotLevels.cpp).
    void WanderStep(bool& runAway, bool alwaysNear, float nearChance, const BotSteering::Hold& nearHold,
                    const BotSteering::Hold& farHold, const BotSteering::Hold& fleeHold);
    float SqrDistanceTo(const engine::Vector3& p) const;
    engine::Vector3 Position() const;
    // The behaviour behind the last search result.
    engine::Ref<FallingObjectBehaviour> _lastFound;

    engine::Ref<engine::Transform> _cachedTransform;
    float _sensitivity = 9;

private:
    engine::Transform* Find(bool closest);
};
