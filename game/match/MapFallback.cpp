#include "game/match/MapFallback.h"

#include "engine/physics/Collider.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"

void MapFallback::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.collider && collision.collider->isTrigger()) return;
    engine::GameObject* other = collision.gameObject;
    if (!other && collision.collider) other = collision.collider->gameObject();
    if (!other || !other->CompareTag(FallingObject::TAG)) return;
    if (auto* behaviour = other->GetComponent<FallingObjectBehaviour>()) behaviour->ForceDisableObject();
}
