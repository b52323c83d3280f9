/*
 * Follows one skin's achievement, comparing progress with the objective and keeping the validation
 * date and best score in PlayerPrefs. Awake builds the storage keys that OnEnable then reads, and
 * OnEnable registers with the manager for each key. CheckValidation records a new best first, then
 * calls Validate once the objective is reached.
 */
#include "game/home/Achievement.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Formatter.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Tuning.h"
#include "game/home/AchievementManager.h"
#include "game/home/StoredDate.h"

namespace {

// Rank objectives of older content, as games played.
int GamesForRank(int rank) {
    switch (rank) {
        case 3: return 10;
        case 6: return 25;
        case 12: return 100;
        case 15: return 250;
        case 17: return 500;
        default: return 50;
    }
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // cannot loop forever.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

void Achievement::Awake() {
    if (keysToUse.empty()) {
        engine::Log::Error(std::string("[") + ClassName() + "] an achievement for skin " +
                           std::to_string(unlockableSkinId) + " lists no key to listen to; it never validates");
    } else if (keysToUse.front() == AchievementKeys::Rank) {
        // Must come before the id is built, which includes the converted objective: rank 6 becomes
        // 25 games.
        keysToUse.front() = AchievementKeys::Games;
        objective = GamesForRank(objective);
    }
    // The id names the stored entries, so a changed objective or skin id starts with fresh ones.
    _achievementId = std::string(ClassName()) + std::to_string(GetObjective()) + std::to_string(unlockableSkinId);
    _validatedKey = engine::Formatter::Format(KEY_ACHIEVEMENT_VALIDATED, _achievementId);
    _bestKey = engine::Formatter::Format(KEY_ACHIEVEMENT_BEST, _achievementId);
}

void Achievement::OnEnable() {
    // With the currency variant on, nothing is listened to and no stored progress is loaded.
    if (Tuning::Get<CurrencyConfig>().UseCurrency) return;
    AchievementManager* manager = AchievementManager::Instance.get();
    if (!manager) engine::Log::Warning("[" + _achievementId + "] no achievement manager in the scene; nothing to listen to");
    else
        for (AchievementKeys key : keysToUse) manager->StartListening(key, this);
    _bestScore = engine::PlayerPrefs::GetInt(BestKey(), 0);
    _isValidated = StoredDate::Read(ValidatedKey(), _achievementId.c_str()).has_value();
}

void Achievement::OnDisable() {
    if (AchievementManager* manager = AchievementManager::Instance.get())
        for (AchievementKeys key : keysToUse) manager->StopListening(key, this);
}

// Once validated, the objective itself is reported, so IsValid stays true even if the real state
// drops later.
int Achievement::GetCurrentState() { return _isValidated ? GetObjective() : GetRealCurrentState(); }

int Achievement::GetRealCurrentState() { return 1; }

int Achievement::GetObjective() { return objective; }

std::string Achievement::GetDescription() { return ReplaceAll(description, "{X}", std::to_string(GetObjective())); }

int Achievement::GetBest() { return _bestScore; }

bool Achievement::IsValid() { return GetCurrentState() >= GetObjective(); }

void Achievement::OnValidation() {}

bool Achievement::SkinUnlocked() const {
    // Without player data the skin counts as locked.
    PlayerData* data = PlayerData::Instance();
    return data && data->IsSkinUnlocked(unlockableSkinId);
}

void Achievement::Validate() {
    // Both conditions are needed: a validated achievement whose skin is still locked runs through
    // again, with a new date and another OnValidation.
    if (_isValidated && SkinUnlocked()) return;
    engine::PlayerPrefs::SetString(ValidatedKey(), StoredDate::TodayText());
    _isValidated = true;
    OnValidation();
}

void Achievement::CheckValidation() {
    if (hasBestScore) {
        // GetCurrentState would hide progress past the objective: validated at 50 with a real
        // state of 80, it reports 50.
        const int current = GetRealCurrentState();
        if (GetBest() < current) {
            engine::PlayerPrefs::SetInt(BestKey(), current);
            _bestScore = current;
            if (AchievementManager* manager = AchievementManager::Instance.get()) manager->MarkDirty();
        }
    }
    if (!IsValid()) return;
    if (_isValidated && SkinUnlocked()) return;
    Validate();
}
