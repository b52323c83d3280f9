/*
 * Runs the offer of extra seconds from display to answer. The stored addTime action is the state:
 * while it is set an offer is open, and Answer empties it as it passes on the seconds, with 0
 * meaning refused. Taking, refusing and running out of time all end in Answer, as does a new Show
 * over an open offer.
 */
#include "game/match/modes/extratime/ExtraTimeUI.h"

#include <string>

#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/DisplayServices.h"
#include "game/match/Vorl.h"
#include "game/match/modes/BoundedAd.h"
#include "game/match/modes/ModeLauncher.h"
#include "game/match/modes/extratime/TriggerManager.h"

namespace {

// The panel can be destroyed during the wait, so it is tested before close, which uses it, is
// called.
engine::Routine CloseAfterTimesUp(engine::Ref<ExtraTimeUI> panel, std::function<void()> close) {
    co_await engine::WaitForSeconds(ExtraTimeUI::TIMES_UP_CLOSE_SECONDS);
    if (panel) close();
}

// The autopilot takes the offer when a video is ready, as a player wanting to go on would.
engine::Routine AutopilotAnswer(engine::Ref<ExtraTimeUI> panel) {
    co_await engine::WaitForSecondsRealtime(ExtraTimeUI::AUTOPILOT_SECONDS);
    // The offer may have been answered during the wait; then there is nothing left to press.
    if (!panel || !panel->IsOpen()) co_return;
    if (KitCalls::IsRewardedVideoAvailable()) panel->CALLBACK_TakeExtraTime();
    else panel->CALLBACK_RefuseExtraTime();
}

}  // namespace

void ExtraTimeUI::Awake() {
    gameObject()->SetActive(false);
    if (LocalizationManager::GetLanguage() == "Japanese") {
        if (getMoreButtontext) getMoreButtontext->set_resizeTextMaxSize(18);
        if (extraTimeTitle) {
            // Best fit chooses its own size, so it is switched off for the fixed size of 20 to
            // take effect.
            extraTimeTitle->set_resizeTextForBestFit(false);
            extraTimeTitle->set_fontSize(20);
        }
    }
}

void ExtraTimeUI::Show(std::function<void(int)> addTimeAction) {
    // A new offer over an unanswered one: the old one ends refused.
    if (addTime) Answer(0);
    const ExtraTimeConfig& config = Tuning::Get<ExtraTimeConfig>();
    BaseGameManager* match = BaseGameManager::Instance.get();
    const Vorl* user = match ? match->CurrentVorl() : nullptr;
    const int rank = RankManager::Instance() ? RankManager::Instance()->CachedRank() : 0;
    if (auto* a = DisplayServices::Analytics())
        a->ExtraTimeTriggered(user ? user->Size() : 0.f, match ? match->KillCount() : 0, rank,
                              match ? match->gameModeId : std::string());
    if (getMoreButtontext) {
        const std::string seconds = std::to_string(config.ExtraTime);
        // The number comes first in Japanese and after a plus sign elsewhere: 10 seconds gives "+
        // 10" above "Seconds!".
        getMoreButtontext->set_text(LocalizationManager::GetLanguage() == "Japanese"
                                        ? seconds + "秒\n追加する!"
                                        : "+ " + seconds + "\nSeconds!");
    }
    transform()->SetAsLastSibling();
    addTime = std::move(addTimeAction);
    // TimesUp hides the buttons, so a later offer has to bring them back.
    if (buttonGroup) buttonGroup->SetActive(true);
    gameObject()->SetActive(true);
    if (auto* a = DisplayServices::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Extra_Time);
    // The offer counts as shown, so the limiter's caps and rates can hold it back next time.
    if (TriggerManager* limiter = TriggerManager::Instance()) limiter->TriggerEvent(Tuning::Get<ExtraTimeTriggerConfig>());
    if (ModeLauncher::Autopilot()) StartCoroutine(AutopilotAnswer(engine::Ref<ExtraTimeUI>(this)));
}

void ExtraTimeUI::CALLBACK_TakeExtraTime() {
    if (!addTime) return;
    // The panel disappears while the video plays, but addTime stays set until the result arrives,
    // so IsOpen remains true. An uncompleted video answers with 0.
    Hide();
    engine::Ref<ExtraTimeUI> self(this);
    BoundedAd::ShowRewardedVideo(AnalyticsController::RV_Extra_Time, [self](bool completed) {
        if (self) self->Answer(completed ? Tuning::Get<ExtraTimeConfig>().ExtraTime : 0);
    });
}

void ExtraTimeUI::CALLBACK_RefuseExtraTime() {
    if (!addTime) return;
    Hide();
    Answer(0);
}

void ExtraTimeUI::TimesUp() {
    // The visibility test matters because an offer whose video is playing is still open but
    // hidden, and the countdown must not refuse it.
    if (!addTime || !gameObject()->activeSelf()) return;
    // With the buttons gone the player can no longer answer during the closing delay.
    if (buttonGroup) buttonGroup->SetActive(false);
    engine::Ref<ExtraTimeUI> self(this);
    StartCoroutine(CloseAfterTimesUp(self, [self] {
        self->Hide();
        self->Answer(0);
    }));
}

void ExtraTimeUI::Hide() { gameObject()->SetActive(false); }

void ExtraTimeUI::Answer(int seconds) {
    if (!addTime) return;
    auto action = std::move(addTime);
    // A moved-from function has no guaranteed state, so it is emptied explicitly. That happens
    // before the call, so an action that opens a new offer does not have it wiped afterwards.
    addTime = nullptr;
    action(seconds);
}
