/*
 * Switches the battle royale's panels as the match goes from loading to play to results, and gives
 * access to the display components wired up in references. An accessor gives null for a component
 * that is not assigned, so callers check before use.
 */
#include "game/match/modes/battleroyalegame/UIManager.h"

#include "game/match/UICountdown.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UICounter.h"
#include "game/match/UILoading.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/battleroyalegame/UIGameOverBattleRoyale.h"

namespace vorl::battleroyalegame {

UILoading* UIManager::LoadingComponent() const { return references.loading.get(); }
UICounter* UIManager::KillCounterComponent() const { return references.killCounter.get(); }
UIRealTimeRanking* UIManager::RankingComponent() const { return references.ranking.get(); }
UICounter* UIManager::PlayerCounterComponent() const { return references.playerCounter.get(); }
UIFloatingText* UIManager::FloatingTextComponent() const { return references.floatingText.get(); }
UIGameOverBattleRoyale* UIManager::GameOverComponent() const { return references.gameOver.get(); }
UICountdown* UIManager::CountdownComponent() const { return references.countdown.get(); }
UIIndicatorManager* UIManager::IndicatorsComponent() const { return references.indicators.get(); }

void UIManager::OnGameInit() {
    ShowLoadingScreen(references.gameOverObject.get(), references.loading.get());
    // OnGameStart passes on just the loading and tutorial panels, so the ranking and both counters
    // stay hidden until a caller activates them.
    SetShown(references.tutorial, false);
    SetShown(references.ranking, false);
    SetShown(references.killCounter, false);
    SetShown(references.playerCounter, false);
}

void UIManager::OnGameStart() { ShowMatchScreen(references.loading.get(), references.tutorial.get()); }

void UIManager::OnGameEnd() {
    ShowResultScreen(references.gameOverObject.get());
    // Show uses the rank already stored in the panel; left unset, it is 0 and reads as first
    // place.
    if (references.gameOver) references.gameOver->Show();
}

}  // namespace vorl::battleroyalegame
