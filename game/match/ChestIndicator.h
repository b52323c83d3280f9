#pragma once
// Marks a treasure chest of the event mode that lies outside the screen with an icon at
// the screen's edge.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Canvas;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

class ChestIndicator : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::RectTransform> m_icon;
    engine::Ref<engine::Image> m_iconImage;
    engine::Ref<engine::Canvas> mainCanvas;
    std::shared_ptr<engine::Sprite> m_targetIconOnScreen;
    float m_edgeBufferB = 50, m_edgeBufferT = 50, m_edgeBufferL = 50, m_edgeBufferR = 50;
    engine::Vector3 m_targetIconScale{1, 1, 1};
    bool ShowDebugLines = false;
    // Settings without effect.
    float m_cameraOffsetUp = 0, m_cameraOffsetRight = 0, m_cameraOffsetForward = 0;
    std::shared_ptr<engine::Sprite> m_targetIconOffScreen;

    // Creates the icon under the main canvas and starts following the chest.
    engine::GameObject* Init();
    void Update() override;
    void Clean();
    bool Disabled() const { return _disabled; }

    // Where the icon goes for a chest at viewport point v on a screen of w x h pixels:
    // hidden while the chest is on screen, else clamped inside the edge buffers.
    struct Placement {
        bool visible = false;
        engine::Vector3 position{0};
    };
    Placement Place(engine::Vector3 viewport, float width, float height) const;

private:
    bool _disabled = true;
};
