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

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <class C>
void SetActive(const engine::Ref<C>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

UILoading* UIManager::LoadingComponent() const { return references.loading.get(); }
UICounter* UIManager::KillCounterComponent() const { return references.killCounter.get(); }
UIRealTimeRanking* UIManager::RankingComponent() const { return references.ranking.get(); }
UICounter* UIManager::PlayerCounterComponent() const { return references.playerCounter.get(); }
UIFloatingText* UIManager::FloatingTextComponent() const { return references.floatingText.get(); }
UIGameOverBattleRoyale* UIManager::GameOverComponent() const { return references.gameOver.get(); }
UICountdown* UIManager::CountdownComponent() const { return references.countdown.get(); }
UIIndicatorManager* UIManager::IndicatorsComponent() const { return references.indicators.get(); }

void UIManager::OnGameInit() {
    SetActive(gameRoot.get(), false);
    SetActive(references.gameOverObject.get(), false);
    if (references.loading) references.loading->Show();
    SetActive(references.tutorial, false);
    SetActive(references.ranking, false);
    SetActive(references.killCounter, false);
    SetActive(references.playerCounter, false);
}

void UIManager::OnGameStart() {
    SetActive(gameRoot.get(), true);
    if (references.loading) references.loading->Hide();
    if (references.tutorial) references.tutorial->Show();
}

void UIManager::OnGameEnd() {
    SetActive(gameRoot.get(), false);
    SetActive(references.gameOverObject.get(), true);
    if (references.gameOver) references.gameOver->Show();
}

}  // namespace vorl::battleroyalegame
