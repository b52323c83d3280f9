#pragma once
// The battle royale's screen controller: switches the panels at match init, start and
// end and hands the manager its display components.
#include "game/match/BaseUIManager.h"

class UITutorial;
class UICountdown;
class UIRealTimeRanking;
class UICounter;
class UIIndicatorManager;
class UIFloatingText;
class UILoading;

namespace vorl::battleroyalegame {

class UIGameOverBattleRoyale;

class UIManager : public BaseUIManager {
public:
    static inline engine::Singleton<UIManager> Instance;

    struct EditorReferences {
        engine::Ref<UITutorial> tutorial;
        engine::Ref<UICountdown> countdown;
        engine::Ref<UIRealTimeRanking> ranking;
        engine::Ref<UICounter> playerCounter;
        engine::Ref<UICounter> killCounter;
        engine::Ref<UIIndicatorManager> indicators;
        engine::Ref<UIFloatingText> floatingText;
        engine::Ref<engine::GameObject> gameOverObject;
        engine::Ref<UIGameOverBattleRoyale> gameOver;
        engine::Ref<UILoading> loading;
    };
    EditorReferences references;

    // Only this controller's own slot: nothing of the battle royale reads the base one.
    void Awake() override { Instance.Set(this); }
    void OnDestroy() override {
        BaseUIManager::OnDestroy();
        Instance.Clear(this);
    }

    void OnGameInit();
    void OnGameStart();
    void OnGameEnd();

    UILoading* LoadingComponent() const;
    UICounter* KillCounterComponent() const;
    UIRealTimeRanking* RankingComponent() const;
    UICounter* PlayerCounterComponent() const;
    UIFloatingText* FloatingTextComponent() const;
    UIGameOverBattleRoyale* GameOverComponent() const;
    UICountdown* CountdownComponent() const;
    UIIndicatorManager* IndicatorsComponent() const;
};

}  // namespace vorl::battleroyalegame
