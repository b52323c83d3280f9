#pragma once
// A collider under the city: swallowable objects that fell off the map are taken out of play.
#include "engine/core/GameObject.h"

class MapFallback : public engine::MonoBehaviour {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
};
