#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Turns its object by m_Rotation degrees per second about its own axes (scaled time).
class LoadingRotation : public engine::MonoBehaviour {
public:
    engine::Vector3 m_Rotation{0};
    void Update() override;
};
