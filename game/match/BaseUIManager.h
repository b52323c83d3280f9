#pragma once
// Base of the mode screens: the references every mode screen shares and the few
// screen steps they share (the continue buttons behind a fade to black, the extra-time
// offer and the end of half time).
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class CanvasGroup;
class Text;
}
class UILoading;
class UITutorial;
class UIRemainingTime;
class UITimer;

class BaseUIManager : public engine::MonoBehaviour {
public:
    static constexpr float BLACK_SCREEN_FADE = 0.2f;
    // The screen of the running match.
    static inline engine::Singleton<BaseUIManager> BaseInstance;

    void Awake() override;
    void OnDestroy() override { BaseInstance.Clear(this); }

    void CALLBACK_BUTTON_ReloadGame();
    void CALLBACK_BUTTON_ReloadGameWithRewarded();
    void CALLBACK_BUTTON_ReloadGameWithEventGameMode();
    // Hides the in-match interface and opens the extra-time offer; the interface comes
    // back only when seconds were added.
    void ShowExtraTime(std::function<void(int)> onSecondsAdded);
    void WatchFSToHide();
    void HideHalfTime();

    // The black overlay, faded in over the screen before leaving the match.
    engine::Ref<engine::CanvasGroup> blackScreen;
    // Opens the extra-time panel; it calls back with the seconds added (0 when declined).
    std::function<void(std::function<void(int)> onClosed)> extraTimeUI;
    engine::Ref<engine::GameObject> HalfTime;
    engine::Ref<engine::GameObject> Joystick;
    engine::Ref<engine::GameObject> gameRoot;

protected:
    void FadeToBlack(std::function<void()> then);

    static void SetShown(engine::GameObject* go, bool on) {
        if (go) go->SetActive(on);
    }
    template <class C>
    static void SetShown(const engine::Ref<C>& c, bool on) {
        if (c) c->gameObject()->SetActive(on);
    }
    // The switches every mode screen makes: at the match's init the loading screen
    // alone (interface and result screen hidden); at its start the interface with the
    // tutorial; at its end the result screen in place of the interface.
    void ShowLoadingScreen(engine::GameObject* gameOverObject, UILoading* loading);
    void ShowMatchScreen(UILoading* loading, UITutorial* tutorial);
    void ShowResultScreen(engine::GameObject* gameOverObject);
    // The half-time count on its panel; at 0 the joystick makes way for the panel's
    // choices. Without a panel nothing pauses the match, so the controls stay.
    void ShowHalfTimeCount(engine::GameObject* panel, engine::Text* countText, int count);
    // The remaining-time alert, or the big final count in the last five seconds.
    static void AlertRemainingTime(UIRemainingTime* alert, UITimer* finalAlert, int second);
};
