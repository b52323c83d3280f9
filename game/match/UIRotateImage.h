#pragma once
// Spins its object about its forward axis at 100 degrees a second, for ever.
#include "engine/core/GameObject.h"

class UIRotateImage : public engine::MonoBehaviour {
public:
    void Start() override;
};
