#pragma once
// Self-contained scene components the screens are assembled from.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

// Tall screens (aspect below 0.5): orthographic cameras see more and interface roots shrink.
class IPhoneXScript : public engine::MonoBehaviour {
public:
    static constexpr float TALL_ASPECT = 0.5f;
    static constexpr float CAMERA_SIZE_FACTOR = 1.214f;
    std::vector<engine::Ref<engine::RectTransform>> contentToResize;
    std::vector<engine::Ref<engine::Camera>> camerasToResize;
    float canvasScale = 0.9f;

    void Start() override;
};

// Turns its object by m_Rotation degrees per second about its own axes (scaled time).
class LoadingRotation : public engine::MonoBehaviour {
public:
    engine::Vector3 m_Rotation{0};
    void Update() override;
};

// This build is the Android one: the iOS objects are switched off, the Android ones on.
class PlatformObjectEnabler : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> iOSObjects;
    std::vector<engine::Ref<engine::GameObject>> androidObjects;
    void Awake() override;
};
