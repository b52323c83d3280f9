/*
 * Takes a tagged falling object out of play when it hits this collider. Objects that were not
 * already falling into a vorl are also counted, as gone through the ground or off its edge, by
 * where they are at the hit.
 */
#include "game/match/MapFallback.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"

void MapFallback::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && collision.collider->isTrigger()) return;
    engine::GameObject* other = collision.gameObject;
    if (!other && collision.collider) other = collision.collider->gameObject();
    if (!other || !other->CompareTag(FallingObject::TAG)) return;
    // The tag sits on the collider's object, which may be a part under the object's root.
    auto* behaviour = other->GetComponentInParent<FallingObjectBehaviour>();
    if (!behaviour) return;
    if (behaviour->FallingInto() < 0 && !behaviour->IsDestroyed()) {
        const std::string name = behaviour->gameObject()->name();
        if (UnderGround(behaviour->transform()->position())) {
            ++_fellThrough;
            engine::Log::Info("[MapFallback] " + name + " reached the floor under the map on its own");
        } else {
            ++_leftMap;
            engine::Log::Info("[MapFallback] " + name + " fell off the city over its edge");
        }
    }
    // Runs for counted and uncounted objects alike; the test above only decides what the report
    // tells.
    behaviour->ForceDisableObject();
}

bool MapFallback::UnderGround(const engine::Vector3& at) const {
    const engine::BoxCollider* ground = _ground.get();
    if (!ground) return true;
    // In the ground's local space the test follows its rotation and scale, and height plays no
    // part. With a centred ground of size 40 by 20 in x and z, the halves are 20 and 10: local
    // (15, 9) is under it, (15, 11) is beyond the edge.
    const engine::Vector3 local = ground->transform()->InverseTransformPoint(at) - ground->center();
    const engine::Vector3 half = ground->size() * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
}
