/*
 * Turns a cannon towards its vorl while that is in range and shoots a cork at it at intervals.
 * Init must come first, since Update does nothing without a vorl; it also starts the clock, so the
 * first shot waits a full interval. Each new cork is handed the vorl and from then on runs by
 * itself.
 */
#include "game/match/extras/CorkCannon.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/Links.h"
#include "game/match/Vorl.h"
#include "game/match/extras/Cork.h"

namespace Quobix::Extra {

float CorkCannon::Interval(std::optional<float> remote) {
    const float v = remote.value_or(DEFAULT_INTERVAL);
    // NaN would pass a plain comparison with the minimum, hence the separate finite test.
    if (!std::isfinite(v) || v < MIN_INTERVAL) {
        engine::Log::Warning("[CorkCannon] cork_cannon_interval " + std::to_string(v) + " is below " +
                             std::to_string(MIN_INTERVAL) + " s; using " + std::to_string(MIN_INTERVAL));
        return MIN_INTERVAL;
    }
    return v;
}

void CorkCannon::Init(Vorl* vorl, const engine::Prefab& cork) {
    playerVorl = vorl;
    corkObject = cork;
    shotInterval = Interval(Links::ConfigFloat("cork_cannon_interval"));
    lastShotTime = engine::Time::time();
}

void CorkCannon::Update() {
    Vorl* v = playerVorl.get();
    if (!v) return;
    const engine::Vector3 a = v->transform()->position(), c = transform()->position();
    const engine::Vector3 d(a.x - c.x, 0, a.z - c.z);
    if (engine::Vec3::Magnitude(d) >= v->Size() + RANGE) return;
    engine::Vector3 e = transform()->eulerAngles();
    // With x before z, yaw 0 faces +z and a vorl due +x gives 90 degrees.
    e.y = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    transform()->set_eulerAngles(e);
    // The wait goes on while the vorl is corked, so a shot can follow as soon as it is free.
    if (engine::Time::time() - lastShotTime > shotInterval && !v->Corked) Shot(d);
}

engine::GameObject* CorkCannon::Shot(const engine::Vector3& v) {
    if (!corkObject) return nullptr;
    const engine::Vector3 c = transform()->position();
    engine::GameObject* go = engine::Instantiate(corkObject, {c.x, 2.f, c.z}, engine::Quat::identity,
                                                 transform()->parent());
    if (!go) return nullptr;
    const float length = engine::Vec3::Magnitude(v);
    // The push grows with the square root of the distance: 9 units gives 3 times the factor, 4
    // units gives 2.
    engine::Vector3 force = engine::Vec3::Normalized(v) * std::sqrt(length) * forceFactorXZ;
    force.y = std::sqrt(length) * forceFactorY;
    go->transform()->LookAt(go->transform()->position() + force);
    go->transform()->Rotate(engine::Vec3::right, 90.f, false);
    if (auto* rb = go->GetComponent<engine::Rigidbody>()) rb->AddForce(force);
    // Set only once a cork exists, so a failed spawn is retried next frame instead of costing an
    // interval.
    lastShotTime = engine::Time::time();
    ++_shots;
    if (auto* cork = go->GetComponent<Cork>()) cork->Init(playerVorl.get());
    return go;
}

}  // namespace Quobix::Extra
