#pragma once
// The home title, in its Chinese form when the game runs in Chinese.
#include "engine/core/GameObject.h"

class HomeTitle : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> title, titleChinese;
    void Start() override;
};
