/*
 * Casts from the camera toward the target on each update and keeps a list of the objects found in
 * the way. A pass clears the raycast mark on the listed ones, marks those hit now, then turns the
 * unmarked ones solid and drops them. Nothing happens until SetTarget has supplied a target. The
 * camera is looked up again whenever its reference is empty.
 */
#include "game/match/TransparencyManager.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectTransparency.h"

using namespace engine;

void TransparencyManager::Awake() {
    Instance.Set(this);
    _mainCamera = Camera::main();
    opponentChaseTransparencyMode = false;
}

void TransparencyManager::Update() { Pass(); }

void TransparencyManager::Pass() {
    Transform* target = _target.get();
    if (!target) return;
    if (!_mainCamera) _mainCamera = Camera::main();
    Camera* cam = _mainCamera.get();
    if (!cam) return;
    const Vector3 camPos = cam->transform()->position();
    const Vector3 d = target->position() - camPos;
    const float length = Vec3::Magnitude(d);
    // With no distance there is no direction to cast in.
    if (length <= 0) return;
    const float reach = REACH_RATIO * length;
    // At a camera distance of 10 the plain ray starts 10 behind the camera and runs 18, ending 2
    // short of the target. In chase mode a sphere of radius 2.5 starts at the camera itself.
    std::vector<RaycastHit> hits =
        opponentChaseTransparencyMode
            ? Physics::SphereCastAll(camPos, _OPPONENT_CHASE_TRANSPARENCY_RADIUS_RATIO * length, d, reach,
                                     Physics::AllLayers)
            : Physics::RaycastAll(camPos - d, d, reach, Physics::AllLayers);

    for (const Ref<FallingObjectTransparency>& t : _currentTransparentObjects)
        if (t) t->SetIsRaycasted(false);

    for (const RaycastHit& hit : hits) {
        Collider* c = hit.collider;
        if (!c || !c->CompareTag(FallingObject::TAG)) continue;
        FallingObject* fo = c->GetComponentInParent<FallingObject>();
        if (!fo || !fo->CanBeTransparent()) continue;
        FallingObjectTransparency* t = fo->GetComponent<FallingObjectTransparency>();
        if (!t) {
            t = fo->gameObject()->AddComponent<FallingObjectTransparency>();
            t->Init();
        }
        // An object with several colliders can be hit more than once in a pass, yet it is listed
        // once.
        const bool listed = std::any_of(_currentTransparentObjects.begin(), _currentTransparentObjects.end(),
                                        [t](const Ref<FallingObjectTransparency>& r) { return r.get() == t; });
        if (!listed) _currentTransparentObjects.emplace_back(t);
        t->SetIsRaycasted(true);
        t->SetTransparent(true);
    }

    for (const Ref<FallingObjectTransparency>& t : _currentTransparentObjects)
        if (t && !t->IsRaycasted()) t->SetTransparent(false);
    // Runs after the loop above, which still needs the unmarked entries to turn them solid.
    // Destroyed objects go too.
    std::erase_if(_currentTransparentObjects,
                  [](const Ref<FallingObjectTransparency>& t) { return !t || !t->IsRaycasted(); });
}
