/*
 * Shows one of two death panels, chosen by the ReviveWithRV tuning flag: a revive offer with its
 * button, or the killer's name. Show turns the camera's picture grey and Hide turns it back, so
 * the two belong in pairs. SetKillerName only fills the text; Show decides whether it is seen.
 * Accepting the offer leads either to a respawn or to the end of the match.
 */
#include "game/match/UIDeath.h"

#include <cstdio>

#include "engine/text/Formatter.h"
#include "game/foundation/LocalizationManager.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/match/DisplayServices.h"
#include "game/match/BaseGameManager.h"
#include "game/match/CameraManager.h"
#include "game/foundation/Tuning.h"
#include "game/home/Skin.h"
#include "game/match/Vorl.h"

using namespace engine;

std::string UIDeath::HeadingText(bool reviveWithRV, bool japanese) {
    if (reviveWithRV) return japanese ? "ゲームオーバー！" : "Game Over!";
    return japanese ? "復活\nin." : "Ressurection\nin.";
}

// Channels are clamped to 0..1 before scaling, so each gives exactly two hex digits and the six
// fit the buffer with their terminator. For example (1, 0.5, 0) becomes FF8000.
std::string UIDeath::ColoredName(const std::string& pseudo, const Color& color) {
    auto byte = [](float v) { return Mathf::Clamp(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.f), 0, 255); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return "<color=#" + std::string(hex) + ">" + pseudo + "</color>";
}

void UIDeath::Show() {
    gameObject()->SetActive(true);
    if (CanvasGroup* g = contentGroup.get()) {
        // An earlier fade would keep writing the alpha that is reset here.
        Tweens::Kill(g);
        DisplayServices::SetGroupAlpha(g, 0.f);
        DisplayServices::FadeGroup(g, 1.f, 0.2f);
    }
    const bool revive = Tuning::Get<GeneralConfig>().ReviveWithRV;
    if (gameOver) gameOver->set_text(HeadingText(revive, LocalizationManager::GetLanguage() == "Japanese"));
    if (rvRevivebutton) rvRevivebutton->SetActive(revive);
    if (revengeText) revengeText->gameObject()->SetActive(revive);
    if (killerText) killerText->gameObject()->SetActive(!revive);
    // The offer is reported only when the tuning enables it, once per Show.
    if (auto* a = DisplayServices::Analytics(); a && revive) a->RVButtonDisplayed(AnalyticsController::RV_Revive_Bigger);
    if (CameraManager* cam = CameraManager::Instance.get()) cam->ToggleGrayscale(true);
}

void UIDeath::Hide() {
    gameObject()->SetActive(false);
    if (CameraManager* cam = CameraManager::Instance.get()) cam->ToggleGrayscale(false);
}

void UIDeath::SetKillerName(const std::string& pseudo, const Color& color) {
    if (killerText)
        killerText->set_text(
            Formatter::Format(LocalizationManager::GetTranslation("TXT_GAME_EATEN_BY"), ColoredName(pseudo, color)));
}

void UIDeath::CALLBACK_WatchRVToRevive() {
    BaseGameManager* m = BaseGameManager::Instance.get();
    Vorl* user = m ? m->CurrentVorl() : nullptr;
    if (!user) return;
    user->WatchingRV();
    // The callback can run much later, when the vorl may no longer exist, so it holds a reference
    // to test and not the bare pointer.
    Ref<Vorl> vorl(user);
    QuobixServiceLocator::ShowRV(
        [vorl](bool completed) {
            if (completed) {
                if (!vorl) return;
                // The level is raised by two before the respawn: a vorl that died at level 3 gets
                // level 5.
                vorl->SetLevel(vorl->Level() + 2, false);
                vorl->Respawn();
            } else if (BaseGameManager::Instance) {
                // An offer that was not completed ends the match. The manager is fetched afresh,
                // as it may have gone in the meantime.
                BaseGameManager::Instance->GameEnd(true, -1);
            }
        },
        "revive_bigger");
}
