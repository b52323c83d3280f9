/*
 * Tracks one stored counter against the objective, puts the objective into the description and
 * unlocks a skin on validation. CurrentStateKey picks the counter, so the progress, the text and
 * the unlock all follow what Awake leaves in it.
 */
#include "game/home/GenericVorlAchievement.h"

#include "engine/text/Formatter.h"
#include "game/foundation/Links.h"
#include "game/foundation/LocalizationManager.h"
#include "game/home/AchievementManager.h"
#include "game/home/SkinManager.h"

void GenericVorlAchievement::Awake() {
    Achievement::Awake();
    // Runs before the key is read below, so an achievement authored on Rank counts, describes and
    // unlocks as Games.
    if (CurrentStateKey == AchievementKeys::Rank) CurrentStateKey = AchievementKeys::Games;
}

int GenericVorlAchievement::GetRealCurrentState() { return Links::AchievementManager->GetData(CurrentStateKey); }

std::string GenericVorlAchievement::FormatObjective(int value) { return engine::Formatter::ToString(value, "# ###"); }

std::string GenericVorlAchievement::GetDescription() {
    std::string text;
    if (CurrentStateKey == AchievementKeys::Games)
        text = LocalizationManager::GetLanguage() == "Japanese" ? "{X} 回ゲームをプレイする" : "Play {X} games";
    else
        text = LocalizationManager::GetTranslation(description);
    const std::string number = FormatObjective(GetObjective());
    // The search resumes after the inserted number, so that is not scanned again: 1000 turns "Play
    // {X} games" into "Play 1 000 games".
    for (size_t at = text.find("{X}"); at != std::string::npos; at = text.find("{X}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

void GenericVorlAchievement::OnValidation() {
    if (SkinManager* skins = SkinManager::Instance.get())
        skins->UnlockSkinWithAchievement(unlockableSkinId, std::string(AchievementKeyNames::Name(CurrentStateKey)),
                                         objective);
}
