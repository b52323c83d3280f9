#include "game/match/SplineControllerManager.h"

#include "engine/core/Application.h"
#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"

void SplineControllerManager::InstallHooks() {
    engine::SplineController::onStart = [](engine::SplineController* c) {
        if (Instance) Instance->RegisterController(c);
    };
    engine::Spline::onStart = [](engine::Spline* s) {
        if (Instance) Instance->RegisterSegment(s);
    };
}

void SplineControllerManager::Awake() {
    Instance.Set(this);
    InstallHooks();
}

void SplineControllerManager::UpdateSegments() {
    if (!engine::Application::isPlaying()) return;
    for (const auto& s : segmentList)
        if (engine::Spline* spline = s.get()) spline->ManualUpdate();
}

void SplineControllerManager::Update() {
    for (const auto& c : controllerList)
        if (engine::SplineController* ctrl = c.get()) ctrl->ManualUpdate();
    UpdateSegments();
}

void SplineControllerManager::LateUpdate() {
    for (const auto& c : controllerList)
        if (engine::SplineController* ctrl = c.get()) ctrl->ManualLateUpdate();
    UpdateSegments();
}

void SplineControllerManager::FixedUpdate() {
    for (const auto& c : controllerList)
        if (engine::SplineController* ctrl = c.get()) ctrl->ManualFixedUpdate();
    UpdateSegments();
}
