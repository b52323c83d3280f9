#pragma once
// A collider under the city: swallowable objects that fell off the map are taken out of play.
#include "engine/core/GameObject.h"

class MapFallback : public engine::MonoBehaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Objects that reached it without any vorl letting them into its shaft: they went
    // through the ground or off the city (the run report tells them).
    int FellThrough() const { return _fellThrough; }

private:
    int _fellThrough = 0;
};
