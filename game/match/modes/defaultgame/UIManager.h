#pragma once
// The timed match's screen controller: switches the panels at match init, start and
// end, shows the remaining-time alerts and the half-time panel, shows the prize wheel
// after an event match, and runs the step after the leaderboard (the revenge offer or
// the way home).
#include "game/match/BaseUIManager.h"

namespace engine {
class Text;
}
class UIDeath;
class UIFrenzyPanel;
class UITutorial;
class UICountdown;
class UIRealTimeRanking;
class UITimer;
class UICounter;
class UIIndicatorManager;
class UIFloatingText;
class UIRemainingTime;
class UILoading;
namespace Quobix::Wheel {
class Wheel;
}

namespace vorl::defaultgame {

class UIGameOverTimer;

class UIManager : public BaseUIManager {
public:
    static inline engine::Singleton<UIManager> Instance;

    struct EditorReferences {
        engine::Ref<UIDeath> death;
        engine::Ref<UITutorial> tutorial;
        engine::Ref<UICountdown> countdown;
        engine::Ref<UIRealTimeRanking> ranking;
        engine::Ref<UITimer> timer;
        engine::Ref<UICounter> killCounter;
        engine::Ref<UIFrenzyPanel> frenzyPanel;
        engine::Ref<UIIndicatorManager> indicators;
        engine::Ref<UIFloatingText> floatingText;
        engine::Ref<UIRemainingTime> remainingTimeAlert;
        engine::Ref<UITimer> finalRemainingTimeAlert;
        engine::Ref<engine::GameObject> eventScore;  // the chest counter of the event mode
        engine::Ref<Quobix::Wheel::Wheel> wheel;
        engine::Ref<engine::GameObject> gameOverObject;
        engine::Ref<UIGameOverTimer> gameOver;
        engine::Ref<UILoading> loading;
        engine::Ref<engine::GameObject> HalfTime;
        engine::Ref<engine::Text> HalfTimeText;
        engine::Ref<engine::GameObject> HalfTimeGetBigger;
        engine::Ref<engine::GameObject> Revenge;
        engine::Ref<engine::Text> RevengeText;
    };
    EditorReferences references;

    int endGamePosition = -1;
    bool eaten = false;

    void Awake() override;
    void OnDestroy() override;

    void OnGameInit();
    void OnGameStart();
    void OnGameEnd(bool eaten, int position);
    void AlertRemainingTime(int second);
    void HideAlerts();
    void ShowHalfTime(int timeLeft);
    // Opens the prize wheel with the header picture after an event match; none when it
    // cannot open.
    Quobix::Wheel::Wheel* ShowWheel(int spins);
    void CALLBACK_Button_AfterLeaderBoard();
    void ShowRevenge();
    void CALLBACK_Button_Revenge();

    UIDeath* DeathComponent() const;
    UICountdown* CountdownComponent() const;
    UIRealTimeRanking* RankingComponent() const;
    UITimer* TimerComponent() const;
    UICounter* KillCounterComponent() const;
    UIIndicatorManager* IndicatorsComponent() const;
    UIFloatingText* FloatingTextComponent() const;
    UIGameOverTimer* GameOverComponent() const;
    UILoading* LoadingComponent() const;
};

}  // namespace vorl::defaultgame
