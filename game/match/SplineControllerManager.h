#pragma once
// Runs the path followers' and the paths' steps once per engine step, in place of one
// callback per follower. Movers far from every vorl and out of the camera's sight sleep
// (see MovableSplineAdapter::Sleep), so that a match costs what its vorls are near.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"
#include "game/match/movers/MovableSplineAdapter.h"

class SplineControllerManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<SplineControllerManager> Instance;
    std::vector<engine::Ref<engine::SplineController>> controllerList;
    std::vector<engine::Ref<engine::Spline>> segmentList;
    std::vector<engine::Ref<MovableSplineAdapter>> moverList;

    // Beyond a vorl's rim, the distance within which a mover is awake; one that is awake
    // sleeps again only beyond this plus the hysteresis. The camera sees it awake.
    static constexpr float WAKE_RANGE = 12.f;
    static constexpr float SLEEP_HYSTERESIS = 8.f;
    static constexpr unsigned SLEEP_CHECK_FRAMES = 4;

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    void RegisterController(engine::SplineController* c) { controllerList.emplace_back(c); }
    void RegisterSegment(engine::Spline* s) { segmentList.emplace_back(s); }
    void RegisterMover(MovableSplineAdapter* m) { moverList.emplace_back(m); }
    int MoversAsleep() const;
    static void InstallHooks();

private:
    void UpdateSegments();
    void UpdateSleep();
    unsigned _sleepTick = 0;
};
