/*
 * Fills and reveals the result panel of a battle royale match. SetKiller and SetVictory write
 * their texts at once, while SetRank just stores the place. Show reads that stored place for the
 * star count and for the wording, colour and size of the place text, so the rank must be set
 * first. Show then starts the entrance animations and decides whether a doubled reward is offered.
 */
#include "game/match/modes/battleroyalegame/UIGameOverBattleRoyale.h"

#include "engine/text/Formatter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/foundation/App.h"
#include "game/foundation/ColorUtils.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/Tuning.h"
#include "game/home/SkinParameters.h"
#include "game/match/DisplayServices.h"
#include "game/match/Vorl.h"
#include "game/match/modes/battleroyalegame/BattleRoyaleRules.h"
#include "game/match/modes/battleroyalegame/GameManager.h"

using namespace engine;

namespace vorl::battleroyalegame {

namespace {
// Takes the three bytes of an RGB value and scales each to 0..1: 0xFCE864 holds 252, 232 and 100,
// which become about 0.99, 0.91 and 0.39.
Color Opaque(uint32_t rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                 static_cast<float>(rgb & 0xFF) / 255.f, 1.f);
}

}  // namespace

UIGameOverBattleRoyale::PlaceStyle UIGameOverBattleRoyale::StyleOfPlace(int rank) {
    switch (rank) {
        case 0: return {Opaque(0xFCE864), 50};
        case 1: return {Opaque(0xE1EDE6), 45};
        case 2: return {Opaque(0xEEA66A), 40};
        // Ranks count from 0, so this covers fourth place and below, and also a negative rank.
        default: return {Opaque(0xCBCBCB), 35};
    }
}

void UIGameOverBattleRoyale::SetKiller(const Vorl* killer) {
    if (!killerText) return;
    if (!killer) {
        killerText->gameObject()->SetActive(false);
        return;
    }
    killerText->gameObject()->SetActive(true);
    const std::string name = Formatter::Format("<color=#{0}>{1}</color>",
                                               ColorUtils::ColorToHex(killer->CurrentSkinParameters().mainColor),
                                               killer->Pseudo());
    // The name is wrapped in a color tag, which would show as literal text without rich text.
    killerText->set_supportRichText(true);
    killerText->set_text(Formatter::Format(LocalizationManager::GetTranslation("TXT_GAME_EATEN_BY"), name));
}

void UIGameOverBattleRoyale::SetVictory(bool b) {
    if (title) title->set_text(LocalizationManager::GetTranslation(b ? "TXT_GAME_OVER_VICTORY" : "TXT_GAME_OVER_EATEN"));
}

void UIGameOverBattleRoyale::Show() {
    const bool disableRank = Tuning::Get<GeneralConfig>().DisableRank;
    if (disableRank && rewardImage) rewardImage->SetActive(false);
    gameObject()->SetActive(true);
    DisplayServices::SlideTitleIn(title.get());
    if (background) {
        // Zero alpha first keeps the background hidden through the 0.8 s delay; the 0.3 s fade
        // then ends 1.1 s after Show.
        DisplayServices::SetGroupAlpha(background.get(), 0.f);
        DisplayServices::FadeGroup(background.get(), 1.f, 0.3f).SetDelay(0.8f);
    }
    if (rewardText) rewardText->set_text(std::to_string(BattleRoyaleRules::GetStarRewardByRank(_rank)));
    if (rankText) {
        rankText->set_text(LocalizationManager::GetTranslation(Formatter::Format("TXT_GAME_POSITION_{0}", _rank)));
        const PlaceStyle style = StyleOfPlace(_rank);
        rankText->set_color(style.color);
        rankText->set_fontSize(style.fontSize);
    }
    DisplayServices::RevealEndButtons(eventGroup.get(), continueGroup.get(), 1.8f);

    BaseGameManager* match = BaseGameManager::Instance.get();
    const int reward = match ? match->Reward() : 0;
    // Judged on the match manager's reward, which must therefore be settled before Show; without a
    // manager it counts as 0 and no doubling is offered.
    const bool doubled = QuobixServiceLocator::IsRewardedVideoAvailable() && reward > 1 && !disableRank;
    DisplayServices::ShowDoubleReward(continueRVObject.get(), continueNormalObject.get(), doubled);
}

}  // namespace vorl::battleroyalegame
