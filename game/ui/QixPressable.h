#pragma once
// Press feedback for interface objects. A pressable shrinks its object while a pointer is
// down on it and springs it back on release; a QixButton does the same for an engine button
// (whose own transition it switches off) and snaps it to whole, even pixel sizes; a
// QixSelectable adds a short additive glow over the button after each release.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine

namespace Quobix::UI {

class QixPressable : public engine::MonoBehaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    float shrinkAnimDuration = 0.07f;
    float shrinkAnimScale = 0.95f;
    float returnAnimDuration = 0.15f;
    engine::Ref<engine::RectTransform> pressableTransform;
    engine::Vector3 startScale{1};
    // When set, feedback happens only while this button is interactable.
    engine::Ref<engine::Button> qixButton;
    engine::Sequence tween;

    bool QixEnabled() const { return _qixEnabled; }
    void set_QixEnabled(bool on) { _qixEnabled = on; }

    // The five steps subclasses may replace, in this order.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    virtual void Init();
    void OnDisable() override;
    void OnDestroy() override;

    void Awake() override;
    void Start() override;

    void ShrinkSize();
    void ReturnSize();
    void ResetScale();
    void ClearTween();
    void SetQixButton(engine::Button* button);
    // No button set, or it is interactable while feedback is on.
    bool FeedbackAllowed() const;

private:
    engine::Sequence ScaleTo(const engine::Vector3& scale, float duration, engine::Ease ease);
    bool _qixEnabled = false;
};

class QixButton : public QixPressable {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> buttonTransform;
    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::RectTransform> textTransform;  // not read
    bool overridePixelPerfect = false;

    void Init() override;
    void MakePixelPerfect();
    void ConfigureButtonDimensions();
    // At least the sprite's size, then even sizes, then whole-pixel positions.
    void CheckAndSetMinimumDimensions();
    void CheckAndSetEvenPixelDimensions();
    void CheckAndSetPixelTransform();
};

class QixSelectable : public QixButton {
public:
    engine::Ref<engine::Image> templateImage;
    engine::Sequence highlightChain;
    engine::Ref<engine::Image> highlightImage;
    std::shared_ptr<engine::Material> highlightMaterial;
    engine::Shader* buttonShader = nullptr;
    float flashUp = 0.2f;
    float flashDown = 0.7f;
    static inline const std::string alphaID = "_Alpha";

    // The glow's peak; 0 unless set by code.
    float AlphaTarget() const { return _alphaTarget; }
    void set_AlphaTarget(float v) { _alphaTarget = v; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Init() override;
    void OnDisable() override;
    void OnDestroy() override;

    void CreateHighlightImage();
    void ShowHighlightTween();
    void DestroyHighlight();
    void ClearHighlightTween();
    void ResetHighlight();

private:
    void TearDown();
    float _alphaTarget = 0;
};

}  // namespace Quobix::UI
