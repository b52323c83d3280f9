/*
 * Declares the controller that GameManager drives and that the shared half-time code reaches
 * through its base class. It owns no game state, only references to scene objects and the
 * singletons through which it is found.
 */
#pragma once
// The speed run's screen controller: switches the panels, shows the remaining-time
// alerts and the half-time count.
#include "game/match/BaseUIManager.h"

namespace engine {
class Text;
}
class UITutorial;
class UICountdown;
class UITimer;
class UIFloatingText;
class UIRemainingTime;
class UILoading;
class ExtraTimeUI;

namespace vorl::speedrungame {

class UIProgressionSpeedRun;
class UIGameOverSpeedRun;

class UIManager : public BaseUIManager {
public:
    // Gives the speed run its own type; code shared between modes, such as HalfTimeUI, goes
    // through BaseInstance instead.
    static inline engine::Singleton<UIManager> Instance;

    struct EditorReferences {
        engine::Ref<UITutorial> tutorial;
        engine::Ref<UICountdown> countdown;
        engine::Ref<UITimer> timer;
        engine::Ref<UIFloatingText> floatingText;
        engine::Ref<UIRemainingTime> remainingTimeAlert;
        engine::Ref<UITimer> finalRemainingTimeAlert;
        engine::Ref<UIProgressionSpeedRun> progression;
        // The object that is shown and hidden, while gameOver below is the component that animates
        // the result.
        engine::Ref<engine::GameObject> gameOverObject;
        engine::Ref<UIGameOverSpeedRun> gameOver;
        engine::Ref<UILoading> loading;
        // Needs a HalfTimeUI component on it, which GameManager reads to learn whether the pause
        // ended in growth.
        engine::Ref<engine::GameObject> HalfTime;
        engine::Ref<engine::Text> HalfTimeText;
    };
    EditorReferences references;
    // The offer panel behind `extraTimeUI`, so that a run ending under it can close it.
    engine::Ref<ExtraTimeUI> extraTimePanel;

    void Awake() override {
        // Both singletons point at this one object.
        BaseInstance.Set(this);
        Instance.Set(this);
    }
    void OnDestroy() override {
        BaseUIManager::OnDestroy();
        Instance.Clear(this);
    }

    void OnGameInit();
    void OnGameStart();
    void OnGameEnd();
    void AlertRemainingTime(int second);
    void HideAlerts();
    void ShowHalfTime(int timeLeft);

    UILoading* LoadingComponent() const;
    UITimer* TimerComponent() const;
    UIProgressionSpeedRun* ProgressionComponent() const;
    UIGameOverSpeedRun* GameOverComponent() const;
    UIFloatingText* FloatingTextComponent() const;
    UICountdown* CountdownComponent() const;
};

}  // namespace vorl::speedrungame
