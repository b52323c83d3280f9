/*
 * Drives the screen steps that the mode screens share by switching game objects on and off and
 * handing the outcome to a callback or to the running match manager. The reload buttons fade to
 * black first and then ask BaseGameManager to load home, looking it up only once the fade is over.
 * Extra time and the half-time ad also end in callbacks that must run even when no panel or ad
 * answers, since the match waits on them. References may be unset, and each step skips the ones
 * that are.
 */
#include "game/match/BaseUIManager.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Log.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/match/BaseGameManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/halftime/HalfTimeUI.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <string>
#include "game/match/modes/BoundedAd.h"

namespace {
// Real time, so that a paused match can still be left.
engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, std::function<void()> then) {
    // The first alpha step comes one frame after the overlay appears at 0. With frames of 0.08 s
    // the alpha goes 0.4, 0.8, then 1 (0.24 / 0.2 clamped), and only then does the callback run.
    // Without a group the wait and the callback still happen, so leaving the match doesn't depend
    // on the overlay.
    float t = 0.f;
    if (group) {
        group->gameObject()->SetActive(true);
        group->alpha = 0.f;
    }
    while (t < BaseUIManager::BLACK_SCREEN_FADE) {
        co_await engine::NextFrame();
        t += engine::Time::unscaledDeltaTime();
        if (group) group->alpha = engine::Mathf::Clamp01(t / BaseUIManager::BLACK_SCREEN_FADE);
    }
    then();
}
}  // namespace

void BaseUIManager::Awake() { BaseInstance.Set(this); }

void BaseUIManager::FadeToBlack(std::function<void()> then) { StartCoroutine(Fade(blackScreen, std::move(then))); }

void BaseUIManager::CALLBACK_BUTTON_ReloadGame() {
    FadeToBlack([] {
        if (BaseGameManager::Instance) BaseGameManager::Instance->LoadHome();
    });
}

void BaseUIManager::CALLBACK_BUTTON_ReloadGameWithRewarded() {
    FadeToBlack([] {
        if (BaseGameManager::Instance) BaseGameManager::Instance->LoadHomeWithRewarded();
    });
}

void BaseUIManager::CALLBACK_BUTTON_ReloadGameWithEventGameMode() {
    FadeToBlack([] {
        if (BaseGameManager::Instance) BaseGameManager::Instance->LoadHomeWithEventGameMode();
    });
}

void BaseUIManager::ShowExtraTime(std::function<void(int)> onSecondsAdded) {
    if (gameRoot) gameRoot->SetActive(false);
    engine::Ref<engine::GameObject> root = gameRoot;
    // Captures the root object rather than the screen, so the answer can arrive after the screen
    // is gone. The caller hears the seconds before the interface returns.
    auto closed = [root, onSecondsAdded](int seconds) {
        if (onSecondsAdded) onSecondsAdded(seconds);
        // With no time added the match is about to end: the interface stays hidden.
        if (seconds > 0 && root) root->SetActive(true);
    };
    // With no panel assigned the offer counts as declined at once, so the caller still gets its
    // answer, before this method returns.
    if (extraTimeUI) extraTimeUI(closed);
    else closed(0);
}

void BaseUIManager::WatchFSToHide() {
    engine::Ref<BaseUIManager> self(this);
    // An interstitial that never answers must not keep the match paused.
    BoundedAd::ShowInterstitial("half_time", [self] { if (self) self->HideHalfTime(); });
}

// Undoes the state left by ShowHalfTimeCount at 0: the joystick returns, the panel closes and the
// manager's pause flag is cleared.
void BaseUIManager::HideHalfTime() {
    if (Joystick) Joystick->SetActive(true);
    if (HalfTime) HalfTime->SetActive(false);
    if (BaseGameManager::Instance) BaseGameManager::Instance->GameIsPaused = false;
}

void BaseUIManager::ShowLoadingScreen(engine::GameObject* gameOverObject, UILoading* loading) {
    SetShown(gameRoot.get(), false);
    SetShown(gameOverObject, false);
    if (loading) loading->Show();
}

void BaseUIManager::ShowMatchScreen(UILoading* loading, UITutorial* tutorial) {
    SetShown(gameRoot.get(), true);
    if (loading) loading->Hide();
    if (tutorial) tutorial->Show();
}

void BaseUIManager::ShowResultScreen(engine::GameObject* gameOverObject) {
    SetShown(gameRoot.get(), false);
    SetShown(gameOverObject, true);
}

void BaseUIManager::ShowHalfTimeCount(engine::GameObject* panel, engine::Text* countText, int count) {
    if (!panel) return;
    panel->SetActive(true);
    // The sign is dropped for display, so -3 shows as 3; only an exact 0 goes on to hide the
    // joystick and open the choices.
    if (countText) countText->set_text(std::to_string(std::abs(count)));
    if (count != 0) return;
    SetShown(Joystick.get(), false);
    if (HalfTimeUI* choices = panel->GetComponent<HalfTimeUI>()) choices->ActivateBackgroundClick();
}

void BaseUIManager::AlertRemainingTime(UIRemainingTime* alert, UITimer* finalAlert, int second) {
    // Second 6 still goes to the alert, second 5 to the final count. A missing final count shows
    // nothing rather than falling back to the alert.
    if (second > 5) {
        if (alert) alert->ShowRemainingTime(second);
    } else if (finalAlert) {
        finalAlert->gameObject()->SetActive(true);
        finalAlert->SetTime(second);
    }
}
