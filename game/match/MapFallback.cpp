#include "game/match/MapFallback.h"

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
        ++_fellThrough;
        engine::Log::Info("[MapFallback] " + behaviour->gameObject()->name() + " reached the floor under the map on its own");
    }
    behaviour->ForceDisableObject();
}
