/*
 * Runs the play button, the best score line and the rewarded play-bigger button. The rewarded
 * button stays hidden until the feature is on and a video is ready, which a coroutine polls for.
 * Both buttons end in the home manager, which starts the match. The mode is stored by SetGameMode,
 * and UpdateBestScore reads it, so the mode has to be set first.
 */
#include "game/home/HomePlay.h"

#include "engine/text/Formatter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/Tuning.h"
#include "game/home/HomeManager.h"
#include "game/match/GameModeParameters.h"

// Either source is enough: the A/B test or the tuning value. A missing App counts as the test
// being off.
bool HomePlay::StartBiggerOn() {
    const bool ab = App::Instance() && App::Instance()->AbTests.StartBigger;
    return ab || Tuning::Get<StartBiggerGameOver>().StartBigger;
}

void HomePlay::Start() {
    if (startBiggerButton) startBiggerButton->SetActive(false);
    if (StartBiggerOn()) StartCoroutine(CheckRVCoroutine());
    if (LocalizationManager::GetLanguage() == "Japanese" && playText) playText->set_fontSize(23);
}

// Checks every half second and ends after the first video found, so the button is not hidden again
// here if that video later goes away.
engine::Routine HomePlay::CheckRVCoroutine() {
    while (!QuobixServiceLocator::IsRewardedVideoAvailable()) co_await engine::WaitForSeconds(0.5f);
    // Asked again because the wait can be long and the setting may have changed meanwhile.
    if (StartBiggerOn()) {
        if (startBiggerButton) startBiggerButton->SetActive(true);
        if (AnalyticsController* a = QuobixServiceLocator::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Play_Bigger);
    } else if (startBiggerButton) {
        startBiggerButton->SetActive(false);
    }
}

// Only colours, layout and visibility change here; the score text itself is written by
// UpdateBestScore. With a best score line the play label sits at y 4.5, otherwise at 0.
void HomePlay::SetGameMode(std::shared_ptr<const GameModeParameters> mode) {
    _mode = std::move(mode);
    if (!_mode) return;
    if (playText) {
        playText->set_color(_mode->color);
        playText->rectTransform()->set_anchoredPosition(_mode->hasBestScore ? engine::Vector2(2, 4.5f)
                                                                             : engine::Vector2(2, 0));
    }
    if (bestScoreText) {
        bestScoreText->set_color(_mode->color);
        bestScoreText->gameObject()->SetActive(_mode->hasBestScore);
    }
}

void HomePlay::UpdateBestScore() {
    if (!_mode || !bestScoreText) return;
    bestScoreText->set_text(engine::Formatter::Format(_mode->scoreFormat, LocalizationManager::GetTranslation("TXT_GAME_BEST"),
                                                      PlayerData::Instance()->GetBestScore(_mode->id)));
}

void HomePlay::CenterPlayButton() {
    if (playButton) playButton->set_anchoredPosition({0, 60});
}

void HomePlay::CALLBACK_BUTTON_Play() {
    if (HomeManager* home = HomeManager::Instance()) home->Play(false);
}

void HomePlay::CALLBACK_BUTTON_PlayBigger() {
    QuobixServiceLocator::ShowRV(
        [](bool completed) {
            // A video that was not completed starts nothing. The manager is looked up when the
            // video ends, not captured when the button is pressed.
            if (!completed) return;
            if (HomeManager* home = HomeManager::Instance()) home->PlayBigger();
        },
        AnalyticsController::RV_Play_Bigger);
}
