#pragma once
#include <vector>

#include "engine/core/GameObject.h"

// This build is the Android one: the iOS objects are switched off, the Android ones on.
class PlatformObjectEnabler : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> iOSObjects;
    std::vector<engine::Ref<engine::GameObject>> androidObjects;
    void Awake() override;
};
