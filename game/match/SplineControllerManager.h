#pragma once
// Runs the path followers' and the paths' steps once per engine step, in place of one
// callback per follower.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"

class SplineControllerManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<SplineControllerManager> Instance;
    std::vector<engine::Ref<engine::SplineController>> controllerList;
    std::vector<engine::Ref<engine::Spline>> segmentList;

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    void RegisterController(engine::SplineController* c) { controllerList.emplace_back(c); }
    void RegisterSegment(engine::Spline* s) { segmentList.emplace_back(s); }
    static void InstallHooks();

private:
    void UpdateSegments();
};
