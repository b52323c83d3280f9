#pragma once
// A bar shortened from one side to a fraction of its laid-out width, at once or tweened.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace Quobix::UI {

class QixSlider : public engine::MonoBehaviour {
public:
    bool leftToRight = true;
    float slideDuration = 0.7f;
    engine::Ease easeType = engine::Ease::OutCirc;
    float slideDelay = 0.3f;
    bool initOnAwake = false;
    engine::Vector2 initialSizeDelta{0};
    float initialWidth = 0;
    engine::Tween tween;
    float lastFill = -1000;  // the last value asked for, before clamping

    float CurrentFill() const { return _fill; }
    // Shown at once, unclamped and untweened; also the last value asked for.
    void set_CurrentFill(float value);
    engine::Graphic* Graphic() const { return _graphic.get(); }
    void set_Graphic(engine::Graphic* g) { _graphic = g; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Fixes the bar's geometry: the pivot moves to the growing edge and the rect stays put.
    void Init();
    void SetFill(float fill, bool animated);
    void SetFill(float value) { SetFill(value, false); }
    void SetAnimatedFill(float value) { SetFill(value, true); }
    void CreateTween(float fill, bool delayed);
    void ClearTween();

private:
    void Resize();
    float _fill = 1;
    bool _initialised = false;  // no resize before the geometry is known
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Graphic> _graphic;
};

}  // namespace Quobix::UI
