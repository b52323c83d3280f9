/*
 * Arms the panel when the count ends, takes one choice and passes it to the ad code or the screen
 * controller. ActivateBackgroundClick clears the state of the last pause and, on autopilot, starts
 * a coroutine that presses a button itself. The first press sets _choosing, which stays set until
 * the next ActivateBackgroundClick, so later presses do nothing. Without a screen controller,
 * Close lifts the match's pause directly.
 */
#include "game/match/modes/halftime/HalfTimeUI.h"

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/BaseUIManager.h"
#include "game/match/DisplayServices.h"
#include "game/match/Vorl.h"
#include "game/match/modes/BoundedAd.h"
#include "game/match/modes/ModeLauncher.h"
#include "game/match/modes/halftime/ChronoEndBehaviour.h"

namespace {

void Close() {
    if (BaseUIManager* screen = BaseUIManager::BaseInstance.get()) screen->HideHalfTime();
    else if (BaseGameManager::Instance) BaseGameManager::Instance->GameIsPaused = false;
}

// The autopilot grows when it can, else taps to go on.
engine::Routine AutopilotChoice(engine::Ref<HalfTimeUI> panel) {
    co_await engine::WaitForSecondsRealtime(HalfTimeUI::AUTOPILOT_SECONDS);
    // The panel may have been destroyed during the wait.
    if (!panel) co_return;
    // The grow button counts only while it is shown, so with RVToGetBigger off the autopilot taps
    // to go on.
    if (panel->HalfTimeGetBigger && panel->HalfTimeGetBigger->activeSelf() && KitCalls::IsRewardedVideoAvailable())
        panel->Callback_Button_GetBigger();
    else
        panel->Callback_Button_EndHalfTime();
}

}  // namespace

void HalfTimeUI::ActivateBackgroundClick() {
    const HalfTimeConfig& config = Tuning::Get<HalfTimeConfig>();
    _choosing = false;
    _grew = false;
    if (config.RVToGetBigger)
        if (auto* a = DisplayServices::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Half_Time_Boost);
    if (HalfTimeGetBigger) HalfTimeGetBigger->SetActive(config.RVToGetBigger);
    if (ClickToContinueText) ClickToContinueText->SetActive(config.RVToGetBigger || config.NoMessage);
    if (Background) Background->SetActive(true);
    ChronoEndBehaviour::OnStateEnter(*this);
    if (ModeLauncher::Autopilot()) {
        // The panel's own object may be hidden by the time the choice is due: run it on the match.
        if (BaseGameManager* match = BaseGameManager::Instance.get())
            match->StartCoroutine(AutopilotChoice(engine::Ref<HalfTimeUI>(this)));
    }
}

void HalfTimeUI::Callback_Button_EndHalfTime() {
    if (_choosing) return;
    _choosing = true;
    engine::Log::Info("EndHalfTime");
    if (BaseUIManager* screen = BaseUIManager::BaseInstance.get()) screen->WatchFSToHide();
    else Close();
}

void HalfTimeUI::Callback_Button_GetBigger() {
    if (_choosing) return;
    _choosing = true;
    // The video's callback can run after the panel is destroyed; the ref lets it skip _grew and
    // still close.
    engine::Ref<HalfTimeUI> self(this);
    BoundedAd::ShowRewardedVideo(AnalyticsController::RV_Half_Time_Boost, [self](bool completed) {
        if (completed && BaseGameManager::Instance)
            if (Vorl* user = BaseGameManager::Instance->CurrentVorl()) {
                user->SetLevel(user->Level() + 1, false, 0.f);
                // Set before Close, because the speed run reads Grew() as soon as it sees the
                // pause lifted.
                if (self) self->_grew = true;
            }
        Close();
    });
}

void HalfTimeUI::OnChronoEnds() { chronotrigger = true; }
