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
UITimer* UIManager::TimerComponent() const { return references.timer.get(); }
UIProgressionSpeedRun* UIManager::ProgressionComponent() const { return references.progression.get(); }
UIGameOverSpeedRun* UIManager::GameOverComponent() const { return references.gameOver.get(); }
UIFloatingText* UIManager::FloatingTextComponent() const { return references.floatingText.get(); }
UICountdown* UIManager::CountdownComponent() const { return references.countdown.get(); }

void UIManager::OnGameInit() {
    SetActive(gameRoot.get(), false);
    SetActive(references.gameOverObject.get(), false);
    if (references.loading) references.loading->Show();
    SetActive(references.remainingTimeAlert, false);
    SetActive(references.finalRemainingTimeAlert, false);
    SetActive(references.tutorial, false);
    SetActive(references.timer, false);
    SetActive(references.progression, false);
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

void UIManager::AlertRemainingTime(int second) {
    if (second > 5) {
        if (references.remainingTimeAlert) references.remainingTimeAlert->ShowRemainingTime(second);
    } else if (UITimer* t = references.finalRemainingTimeAlert.get()) {
        t->gameObject()->SetActive(true);
        t->SetTime(second);
    }
}

void UIManager::HideAlerts() {
    SetActive(references.remainingTimeAlert, false);
    SetActive(references.finalRemainingTimeAlert, false);
}

void UIManager::ShowHalfTime(int timeLeft) {
    SetActive(references.HalfTime.get(), true);
    if (references.HalfTimeText) references.HalfTimeText->set_text(std::to_string(std::abs(timeLeft)));
    if (timeLeft != 0) return;
    SetActive(Joystick.get(), false);
    if (references.HalfTime)
        if (HalfTimeUI* panel = references.HalfTime->GetComponent<HalfTimeUI>()) panel->ActivateBackgroundClick();
}

}  // namespace vorl::speedrungame
