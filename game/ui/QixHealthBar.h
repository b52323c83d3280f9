#pragma once
// Four stacked bars (health, damage and two highlights) under a numeric label; a change of
// value is animated in layers: the health bar drops first, the damage and highlight follow.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ui/QixSlider.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Quobix::UI {

class QixHealthBar : public engine::MonoBehaviour {
public:
    struct AnimationSettings {
        bool Animate = true;  // not read
        float Duration = 0.5f;
        engine::Ease EaseType = engine::Ease::Linear;
        float Delay = 0;  // start time inside the animation
    };

    engine::Ref<engine::RectTransform> inner;
    engine::Ref<QixSlider> damage, health, highlightYellow, highlightWhite;
    engine::Ref<engine::Text> label;
    AnimationSettings damageSettings, healthSettings, scaleSettings, yellowHighlightSettings, whiteHighlightSettings;
    float maxScale = 1.5f;
    float whiteStartAlpha = 1;
    float yellowStartAlpha = 1;
    std::string labelFormat = "{0}";
    float currentFill = 0;  // not read
    engine::Sequence sequence;
    engine::Vector3 tweenScaleAmount{1.5f};
    int healthMax = 0;
    int healthValueUpdate = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Set(int max, int current);
    void Animate(int max, int current);
    void Stop();
    void SetLabel(int current);
    static void SetHighlightAlpha(QixSlider* slider, float value);
    // current / max as reals; 0 (with a warning) for a max of 0 or less.
    static float Fraction(int max, int current);

private:
    engine::Vector3 _innerScale{1};
};

}  // namespace Quobix::UI
