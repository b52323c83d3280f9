#pragma once
// Keeps a world-space object (a name label) turned so that its forward axis points from
// the main camera through it.
#include "engine/core/GameObject.h"

class LookAtCamera : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> mainCamera;
    engine::Ref<engine::Transform> myTransform;

    void Awake() override;
    void LateUpdate() override;
};
