#pragma once
// Sits in every scene but the boot scene: a scene opened without the boot scene having
// run loads the boot scene first, which then starts the game as a normal launch.
#include "engine/core/GameObject.h"

class PreloadCheck : public engine::MonoBehaviour {
public:
    static constexpr int BOOT_SCENE_INDEX = 0;
    void Awake() override;
};
