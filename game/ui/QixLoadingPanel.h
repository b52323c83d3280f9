#pragma once
// A covering panel faded in and out (tweened, or by a routine on real time that also runs
// while the game is paused) or switched at once; each phase is announced by an event.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Quobix::UI {

class QixLoadingPanel : public engine::MonoBehaviour {
public:
    struct AnimationSettings {
        float duration = 0.3f;
        engine::Ease easeType = engine::Ease::Linear;
    };
    using LoadingPanelEventHandler = engine::Event<QixLoadingPanel*>;

    LoadingPanelEventHandler FadeInStart, FadeInComplete, FadeOutStart, FadeOutComplete, TurnOnComplete,
        TurnOffComplete;
    engine::Ref<engine::CanvasGroup> fadeContent;
    engine::Ref<engine::GameObject> content;  // active only while fully shown
    AnimationSettings fadeInSettings, fadeOutSettings;
    float asyncDuration = 0;

    void Start() override;
    void FadeIn();
    void FadeOut();
    // Run them as routines of the panel: StartCoroutine(panel->FadeInAsync()).
    engine::Routine FadeInAsync();
    engine::Routine FadeOutAsync();
    void TurnOn();
    void TurnOff();
    float alpha() const;

private:
    engine::Routine Fade(bool in);
    void SetAlpha(float a);
    void SetContent(bool on);
};

// Gives a panel a small elastic bounce each time it is enabled.
class QixPanel : public engine::MonoBehaviour {
public:
    // Inspector numbers the bounce does not read (it is fixed).
    float AnimDuration = 0, StartScale = 0, SmallAnimScale = 0, MaxAnimScale = 0, Decay = 0;
    int BounceNumber = 0;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Sequence sizeTweenChain;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Quobix::UI
