#include "game/match/BaseUIManager.h"

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Log.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/match/BaseGameManager.h"
#include "game/match/modes/BoundedAd.h"

namespace {
// Real time, so that a paused match can still be left.
engine::Routine Fade(engine::Ref<engine::CanvasGroup> group, std::function<void()> then) {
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
    auto closed = [root, onSecondsAdded](int seconds) {
        if (onSecondsAdded) onSecondsAdded(seconds);
        // With no time added the match is about to end: the interface stays hidden.
        if (seconds > 0 && root) root->SetActive(true);
    };
    if (extraTimeUI) extraTimeUI(closed);
    else closed(0);
}

void BaseUIManager::WatchFSToHide() {
    engine::Ref<BaseUIManager> self(this);
    // An interstitial that never answers must not keep the match paused.
    BoundedAd::ShowInterstitial("half_time", [self] { if (self) self->HideHalfTime(); });
}

void BaseUIManager::HideHalfTime() {
    if (Joystick) Joystick->SetActive(true);
    if (HalfTime) HalfTime->SetActive(false);
    if (BaseGameManager::Instance) BaseGameManager::Instance->GameIsPaused = false;
}
