/*
 * Animates the result screens' title and chooses which of their buttons the player gets.
 */
#include "game/match/DisplayServices.h"

#include "engine/ui/Text.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"

namespace DisplayServices {

void SlideTitleIn(engine::Text* title) {
    engine::RectTransform* rt = title ? title->rectTransform() : nullptr;
    if (!rt) return;
    rt->set_anchoredPosition({0, 130});
    engine::TweenAnchorPosY(rt, 210.f, 0.3f).SetDelay(0.5f);
}

void RevealEndButtons(engine::CanvasGroup* eventGroup, engine::CanvasGroup* continueGroup, float delay) {
    // Both groups start hidden so that only one returns. The event group also stops blocking
    // raycasts, so while invisible it can't catch taps meant for the continue buttons.
    HideGroup(eventGroup, true);
    HideGroup(continueGroup, false);
    const bool treasure = Links::EventManager->HasEvent("treasure");
    // Players in the liveops0 cohort get the continue buttons even with the event running and a
    // video ready.
    if (treasure && KitCalls::IsRewardedVideoAvailable() && !App::IsLiveops0Cohort()) RevealGroup(eventGroup, delay, true);
    else RevealGroup(continueGroup, delay, false);
}

void ShowDoubleReward(engine::GameObject* rewarded, engine::GameObject* normal, bool doubled) {
    if (doubled)
        if (auto* a = Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Double_XP);
    if (rewarded) rewarded->SetActive(doubled);
    if (normal) normal->SetActive(!doubled);
}

}  // namespace DisplayServices
