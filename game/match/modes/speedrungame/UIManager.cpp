/*
 * Switches the speed run's panels as the run moves from loading to play to result, mostly by
 * passing this scene's references to shared helpers of BaseUIManager. GameManager calls
 * OnGameInit, OnGameStart and OnGameEnd in that order, and the alert and half-time calls fall in
 * between.
 */
#include "game/match/modes/speedrungame/UIManager.h"

#include <cstdlib>
#include <string>

#include "engine/ui/Text.h"
#include "game/match/UICountdown.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UILoading.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"
#include "game/match/modes/halftime/HalfTimeUI.h"
#include "game/match/modes/speedrungame/UIGameOverSpeedRun.h"
#include "game/match/modes/speedrungame/UIProgressionSpeedRun.h"

namespace vorl::speedrungame {

// These lookups return null for a reference that is not set, so callers test the result.
UILoading* UIManager::LoadingComponent() const { return references.loading.get(); }
UITimer* UIManager::TimerComponent() const { return references.timer.get(); }
UIProgressionSpeedRun* UIManager::ProgressionComponent() const { return references.progression.get(); }
UIGameOverSpeedRun* UIManager::GameOverComponent() const { return references.gameOver.get(); }
UIFloatingText* UIManager::FloatingTextComponent() const { return references.floatingText.get(); }
UICountdown* UIManager::CountdownComponent() const { return references.countdown.get(); }

// The timer and progress bar stay hidden through the countdown; GameManager::GameStart shows them.
void UIManager::OnGameInit() {
    ShowLoadingScreen(references.gameOverObject.get(), references.loading.get());
    HideAlerts();
    SetShown(references.tutorial, false);
    SetShown(references.timer, false);
    SetShown(references.progression, false);
}

void UIManager::OnGameStart() { ShowMatchScreen(references.loading.get(), references.tutorial.get()); }

void UIManager::OnGameEnd() {
    // The result object is shown first, then its component starts the animation. GameManager has
    // already given it the colour and score.
    ShowResultScreen(references.gameOverObject.get());
    if (references.gameOver) references.gameOver->Show();
}

void UIManager::AlertRemainingTime(int second) {
    BaseUIManager::AlertRemainingTime(references.remainingTimeAlert.get(), references.finalRemainingTimeAlert.get(), second);
}

// Also called before an extra-time offer, so no alert stays up beside the panel.
void UIManager::HideAlerts() {
    SetShown(references.remainingTimeAlert, false);
    SetShown(references.finalRemainingTimeAlert, false);
}

// Takes the count as GameManager passes it, negated: -5 up to 0.
void UIManager::ShowHalfTime(int timeLeft) {
    ShowHalfTimeCount(references.HalfTime.get(), references.HalfTimeText.get(), timeLeft);
}

}  // namespace vorl::speedrungame
