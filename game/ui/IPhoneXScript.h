#pragma once
#include <vector>

#include "engine/core/GameObject.h"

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
