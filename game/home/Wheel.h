#pragma once
// The prize wheel: an overlay opened for a number of spins. One tap on the spin button
// and the wheel spins that many times by itself; each spin speeds up, slows down and
// stops, and the slice under the pointer is raised through `OnResult`. A slice that
// shows a popup puts its picture in the result panel, a collected slice flies its icons
// into the collect button, any other slice with a burst sprite flies them to a target.
// After the last spin the wheel waits for the collect tap (something was collected) or
// ends by itself, raises `OnEnd` and hides. It pays nothing itself (see WheelUtils).
//
// Speeds are degrees per frame: the spin is counted in frames, not in seconds. The
// presentation's waits and tweens run on real time, so they go on at time scale 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
namespace Quobix::UI {
class QixCurrencyExplosion;
}

namespace Quobix::Wheel {

class WheelSlice;

class Wheel : public engine::MonoBehaviour {
public:
    using OnResultEventHandler = engine::Event<Wheel*, int>;
    using OnEndEventHandler = engine::Event<Wheel*>;

    // Raised when a spin stops, with the slice index.
    OnResultEventHandler OnResult;
    // Raised once when a showing is over, before the closing animation.
    OnEndEventHandler OnEnd;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Button> spinButton;
    engine::Ref<engine::Transform> innerTransform;
    engine::Ref<engine::RectTransform> headerTransform;
    engine::Ref<engine::Transform> wheelTransform;
    engine::Ref<engine::Transform> tickerTransform;
    engine::Ref<engine::Transform> introTransform;
    engine::Ref<engine::Text> introText;
    std::vector<engine::Ref<WheelSlice>> slices;
    // The remaining-spins label: the translation of `spinTextKey` with the count as {0}.
    engine::Ref<engine::Text> spinText;
    std::string spinTextKey = "TXT_WHEEL_SPINS_LEFT";
    float speedIncrement = 0;
    float speedDecrement = 0;
    float maxSpeed = 0;
    engine::Ref<engine::Transform> rewardTransform;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<engine::RectTransform> collectButtonTransform;
    engine::Ref<engine::Image> collectButtonImage;
    engine::Ref<engine::Text> collectButtonAmountText;
    engine::Ref<Quobix::UI::QixCurrencyExplosion> currencyExplosion;
    engine::Ref<engine::RectTransform> endCurrencyExplosionTarget;
    engine::Ref<engine::GameObject> headerImageObject;
    std::shared_ptr<engine::Sprite> collectSprite;
    engine::Vector2 initialHeaderRectTransformAnchoredPosition{0};
    engine::Vector2 initialCollectButtonRectTransformAnchoredPosition{0};
    int spins = 0;
    bool spinning = false;
    bool slowingDown = false;
    float speed = 0;
    int currentSliceIndex = 0;
    int animationCollectAmount = 0;
    int animationCollectAmountIncrement = 0;
    int collectAmount = 0;

    // The wheel of the scene that woke last (the home's or the match's).
    static inline engine::Singleton<Wheel> Current;

    static constexpr float HIDDEN_HEADER_Y = 200;
    static constexpr float HIDDEN_COLLECT_Y = -200;
    static constexpr int MAX_ICONS = 20;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Show(int spins, std::shared_ptr<engine::Sprite> collectSprite, bool showHeaderImage);
    void Hide(bool animate);
    void InitSlice(int sliceIndex, bool collect, bool showPopup, uint32_t amount, std::shared_ptr<engine::Sprite> sprite,
                   std::shared_ptr<engine::Sprite> explosionSprite, const std::string& textContent);
    void OnSpinButtonClick();
    void Spin();
    void OnCollectButtonClick();
    void HideCollectButton();
    engine::Routine ShowResult();
    engine::Routine ProcessSpinComplete(float delay, bool skipCollection);
    void ProcessCollectAnimation();
    void OnCurrencyExplosionObjectComplete();
    void OnCurrencyExplosionComplete(Quobix::UI::QixCurrencyExplosion* explosion);
    void ProcessEndCollectAnimation();
    void OnEndCurrencyExplosionComplete(Quobix::UI::QixCurrencyExplosion* explosion);
    void OnIntroTweenComplete();
    void OnHideTweenComplete();

    // Visible: the canvas is enabled.
    bool IsShown() const;

    // The slice under the pointer for the disc's z angle (degrees) with n slices.
    static int SliceIndexAt(float z, int n);
    // The pointer's z angle for the fraction f of the current slice's sector.
    static float PointerAngle(float f);

private:
    WheelSlice* SliceAt(int index) const;
    void SetSpinText(int value);
    void SetCollectAmountText(int value);
    void StopTweens();
    void StopSpin();
    // Each stop of a spin: the result, its highlight, its flight and what follows.
    void OnSpinStopped(float a);
    bool _collectHandlersOn = false;
};

}  // namespace Quobix::Wheel
