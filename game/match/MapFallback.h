#pragma once
// A collider under the city: swallowable objects that fell off the map are taken out of play.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

class MapFallback : public engine::MonoBehaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The ground above: an object that reaches the floor under its footprint went through
    // it; one beyond it left the city over its edge (carried out by a vorl's opening, which
    // the walls do not stop). Without a ground, every object counts as gone through.
    void SetGround(engine::BoxCollider* ground) { _ground = ground; }
    // Objects that reached it without any vorl letting them into its shaft, through the
    // ground and off the city (the run report tells them).
    int FellThrough() const { return _fellThrough; }
    int LeftMap() const { return _leftMap; }

private:
    bool UnderGround(const engine::Vector3& at) const;
    engine::Ref<engine::BoxCollider> _ground;
    int _fellThrough = 0;
    int _leftMap = 0;
};
