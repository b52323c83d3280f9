#pragma once
// Lets the level-of-detail manager update its object's level of detail only while a
// camera sees the object, and only when it came into view at one of the two finest levels.
#include "engine/core/GameObject.h"

#include "engine/motion/LODGroup.h"

class LODEnabler : public engine::MonoBehaviour {
public:
    engine::Ref<engine::LODGroup> m_lod;
    bool enableLod = false;

    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};
