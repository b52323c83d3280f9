#pragma once
// Self-contained scene components the screens are assembled from.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Gradient.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Camera;
class RectTransform;
class SpriteRenderer;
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

// Moves the button graphic down while the finger holds an interactable button.
class PushButton : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    struct EditorReferences {
        engine::Ref<engine::RectTransform> buttonTransform;
        engine::Vector2 upPosition{0, 16};
        engine::Vector2 downPosition{0, 9};
    };
    EditorReferences references;

    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void OnTouchPress();
    void OnTouchRelease();

private:
    engine::Ref<engine::Button> _button;
};

// Runs the sprite's colour through the gradient once every cycleTime seconds of game time.
class SpriteColorCycler : public engine::MonoBehaviour {
public:
    static constexpr float MIN_CYCLE_TIME = 0.1f;
    static constexpr float MAX_CYCLE_TIME = 20.f;

    engine::Gradient colorsCycleGradient;
    float cycleTime = 5.f;

    void Awake() override;
    void Update() override;
    // The editor's check after cycleTime was edited: keeps it in range and restarts the cycle.
    void OnValidate();

    float Progress() const { return _progress; }

private:
    engine::Ref<engine::SpriteRenderer> _spriteRdr;
    float _progress = 0.f;
    bool _warnedCycleTime = false;
};
