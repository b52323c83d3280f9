#include "game/match/SplineControllerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/motion/Spline.h"
#include "engine/motion/SplineController.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"
#include "game/match/movers/MovableSplineAdapter.h"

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

namespace {
// How far out from its centre a vorl's triggers and shaft reach, in sizes.
constexpr float RIM = 0.75f;
// Half the extent of the largest mover.
constexpr float MOVER_RADIUS = 3.f;
// Around a mover, what the camera may come to see before the mover is looked at again.
constexpr float SEEN_MARGIN = 4.f;
}  // namespace

void SplineControllerManager::UpdateSleep() {
    ++_sleepTick;
    if (_sleepTick % 64 == 0) std::erase_if(moverList, [](const engine::Ref<MovableSplineAdapter>& m) { return !m; });
    if (moverList.empty()) return;
    struct Near {
        engine::Vector3 at;
        float reach;
    };
    std::vector<Near> vorls;
    if (BaseGameManager* m = BaseGameManager::Instance.get())
        for (const auto& v : m->CurrentVorls())
            if (v) vorls.push_back({v->CurrentPosition(), v->Size() * RIM + MOVER_RADIUS});
    engine::Camera* camera = engine::Camera::main();
    engine::Frustum frustum;
    if (camera) frustum = camera->frustum();
    // Each mover is looked at every few frames, in turn; the ranges leave room for what a
    // vorl or the camera can cover in between.
    for (size_t i = 0; i < moverList.size(); ++i) {
        if ((i + _sleepTick) % SLEEP_CHECK_FRAMES) continue;
        MovableSplineAdapter* mover = moverList[i].get();
        engine::SplineController* c = mover ? mover->Controller() : nullptr;
        if (!c || !mover->isActiveAndEnabled()) continue;
        const bool asleep = c->asleep();
        // Asleep, the mover's place on its path may be up to `walked` away from where it stands.
        const float walked = asleep ? c->walkedAsleep() : 0.f;
        const float range = asleep ? WAKE_RANGE : WAKE_RANGE + SLEEP_HYSTERESIS;
        const engine::Vector3 at = mover->transform()->position();
        // With no vorl there is no match to save work for: everything stays awake.
        bool needed = vorls.empty();
        for (const Near& v : vorls) {
            const float dx = at.x - v.at.x, dz = at.z - v.at.z;
            const float reach = v.reach + range + walked;
            if (dx * dx + dz * dz < reach * reach) {
                needed = true;
                break;
            }
        }
        if (!needed && camera) {
            engine::Bounds seen;
            seen.center = at;
            seen.extents = engine::Vector3(MOVER_RADIUS + SEEN_MARGIN + walked + (asleep ? 0.f : SLEEP_HYSTERESIS));
            needed = frustum.Intersects(seen);
        }
        if (asleep && needed) mover->Wake();
        else if (!asleep && !needed) mover->Sleep();
    }
}

int SplineControllerManager::MoversAsleep() const {
    return static_cast<int>(std::count_if(moverList.begin(), moverList.end(), [](const auto& m) { return m && m->Asleep(); }));
}

void SplineControllerManager::Update() {
    UpdateSleep();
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
