#pragma once
// Base of the mode screens: the references every mode screen shares and the few
// screen steps they share (the continue buttons behind a fade to black, the extra-time
// offer and the end of half time).
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class CanvasGroup;
}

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
};
