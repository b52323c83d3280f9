/*
 * Fills and reveals the result screen of a timed match. SetLeaderboard writes names, scores,
 * colours and star amounts into the rows and switches off rows that have no vorl. Show brings the
 * same rows in by opacity, then reveals either the event offer or the continue group, and chooses
 * between the plain and the doubled-reward continue button. The event button's click handler
 * stands apart from both and just counts and reports the opt-in.
 */
#include "game/match/modes/defaultgame/UIGameOverTimer.h"

#include "engine/text/Formatter.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/match/DisplayServices.h"
#include "game/foundation/App.h"
#include "game/foundation/ColorUtils.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/Links.h"
#include "game/home/SkinParameters.h"
#include "game/match/GameModeManager.h"
#include "game/foundation/Tuning.h"
#include "game/home/Skin.h"
#include "game/match/Vorl.h"
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/match/modes/defaultgame/TimedMatchRules.h"

using namespace engine;

namespace vorl::defaultgame {

namespace {


// The prize wheel's unpaid results also earn the doubled reward.
bool WheelResultPending() { return !Links::Wheel->IsResultCacheEmpty(); }

}  // namespace

// The list must already be in ranking order: entry r fills row r and takes the star amount of
// zero-based rank r. With 5 rows and 3 vorls, rows 3 and 4 are switched off; entries beyond the
// last row are ignored, and a null entry hides its row.
void UIGameOverTimer::SetLeaderboard(const std::vector<Vorl*>& vorls) {
    const bool currency = Tuning::Get<CurrencyConfig>().UseCurrency;
    for (size_t r = 0; r < ranks.size(); ++r) {
        GameOverRank& row = ranks[r];
        GameObject* rowObject = row.canvasGroup ? row.canvasGroup->gameObject() : nullptr;
        if (r >= vorls.size() || !vorls[r]) {
            if (rowObject) rowObject->SetActive(false);
            continue;
        }
        // An earlier call may have switched this row off, so a filled row is switched on again.
        if (rowObject) rowObject->SetActive(true);
        const Vorl* v = vorls[r];
        // The skin's colour, lightened where it would not read on the row's dark plate.
        const Color color = ColorUtils::ReadableOn(v->CurrentSkinParameters().mainColor, false);
        if (row.scoreText) {
            row.scoreText->set_text(TimedMatchRules::ScoreText(v->Points(), currency,
                                                               LocalizationManager::GetTranslation("TXT_GAME_POINT"),
                                                               LocalizationManager::GetTranslation("TXT_GAME_POINTS")));
            row.scoreText->set_color(color);
        }
        if (row.pseudoText) {
            row.pseudoText->set_text(v->Pseudo());
            row.pseudoText->set_color(color);
        }
        if (row.starText) row.starText->set_text(std::to_string(TimedMatchRules::GetStarRewardByRank(static_cast<int>(r))));
        if (row.localPlayerBackground) row.localPlayerBackground->SetActive(v->IsLocalPlayer());
    }
}

void UIGameOverTimer::Show(bool eaten) {
    if (title) {
        title->set_text(LocalizationManager::GetTranslation(eaten ? "TXT_GAME_OVER_EATEN" : "TXT_GAME_OVER_TIME_OUT"));
        DisplayServices::SlideTitleIn(title.get());
    }
    gameObject()->SetActive(true);
    // The backdrop starts fully transparent, waits 0.8 s, then fades to 0.6 opacity in 0.3 s, so
    // the dimming is complete about 1.1 s after the call.
    if (background) {
        background->set_color(Color(0, 0, 0, 0));
        TweenFade(background.get(), 0.6f, 0.3f).SetDelay(0.8f);
    }
    const bool disableRank = Tuning::Get<GeneralConfig>().DisableRank;
    for (size_t i = 0; i < ranks.size(); ++i) {
        GameOverRank& row = ranks[i];
        if (CanvasGroup* g = row.canvasGroup.get()) {
            // Opacity drops to zero before the delayed fade is queued; otherwise the row would be
            // visible while waiting for its turn. The row's active flag is left alone, so rows
            // that SetLeaderboard switched off stay off.
            DisplayServices::SetGroupAlpha(g, 0.f);
            DisplayServices::FadeGroup(g, 1.f, 0.2f).SetDelay(TimedMatchRules::RowDelay(static_cast<int>(i)));
        }
        if (disableRank) {
            if (row.starIcon) row.starIcon->SetActive(false);
            if (row.starText) row.starText->gameObject()->SetActive(false);
        }
    }
    // Both groups are hidden first because just one of them is revealed below, and the other must
    // not linger from an earlier showing.
    DisplayServices::HideGroup(eventGroup.get(), true);
    DisplayServices::HideGroup(continueGroup.get(), false);

    // The delay depends on the number of rows in the layout, whether or not they were filled.
    const float delay = TimedMatchRules::ButtonsDelay(static_cast<int>(ranks.size()));
    const bool treasure = Links::EventManager->HasEvent("treasure");
    if (TimedMatchRules::ShowEventOffer(treasure, KitCalls::IsRewardedVideoAvailable(), App::IsLiveops0Cohort())) {
        DisplayServices::RevealGroup(eventGroup.get(), delay, true);
        if (auto* a = DisplayServices::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Get_Game_Mode);
    } else {
        DisplayServices::RevealGroup(continueGroup.get(), delay, false);
    }

    BaseGameManager* match = BaseGameManager::Instance.get();
    // With no current match the reward passed to the rule is 0.
    const int reward = match ? match->Reward() : 0;
    const bool doubled = TimedMatchRules::ShowDoubleReward(QuobixServiceLocator::IsRewardedVideoAvailable(), reward, WheelResultPending());
    if (continueRVObject) continueRVObject->SetActive(doubled);
    if (continueNormalObject) continueNormalObject->SetActive(!doubled);
    if (doubled) {
        if (auto* a = DisplayServices::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Double_XP);
        GameModeManager* modes = GameModeManager::Instance();
        // The label is replaced only for this cohort in an event mode; otherwise it keeps the text
        // it already has. A multiplier of 3 gives "REWARD X3".
        if (App::IsLiveops0Cohort() && modes && modes->IsModeEvent() && doubleRewardButtonText) {
            doubleRewardButtonText->set_text(Formatter::Format(
                "REWARD X{0}", TimedMatchRules::BonusRewardMultiplier(Links::ConfigInt("bonus_reward_multiplier"))));
        }
    }
}

void UIEventGameModeButton::OnClick() {
    if (App::IsLiveops0Cohort()) return;
    App* app = App::Instance();
    if (!app) return;
    // The count is raised before it is read back for the report, so a stored 2 is sent as 3.
    app->SetEventConsecutivePlays(app->EventConsecutivePlays() + 1);
    KitCalls::Properties props;
    props["consecutive_plays"] = app->EventConsecutivePlays();
    KitCalls::CustomEvent("event_game_end_opt_in", props);
}

}  // namespace vorl::defaultgame
