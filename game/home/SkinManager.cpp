/*
 * Looks up skins, unlocks or locks them in the player data, and counts those used. Two records
 * move separately: the player data says which skins are unlocked, while a stored index says which
 * price of the currency list comes next. UnlockNextSkin advances that index,
 * UnlockSkinWithAchievement leaves it alone, and the two cheats set it to 0.
 */
#include "game/home/SkinManager.h"
#include "game/foundation/Links.h"

#include "engine/core/Log.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/App.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Tuning.h"
#include "game/home/AchievementKeys.h"

namespace {

using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;

bool IsUnlocked(const SkinParameters& s) {
    PlayerData* data = PlayerData::Instance();
    return data && data->IsSkinUnlocked(s.skinIndex);
}

std::string TemplateName(const SkinParameters& s) {
    return s.skinTemplate.name.empty() ? "Skin " + std::to_string(s.skinIndex) : s.skinTemplate.name;
}

}  // namespace

void SkinManager::Awake() {
    Instance.Set(this);
    // The match counts one use of the user's skin when it ends.
    Links::RegisterUserSkinUse.Set([] {
        SkinManager* skins = Instance.get();
        App* app = App::Instance();
        if (skins && app) skins->RegisterSkinUse(app->currentSkinIndex);
    });
}

void SkinManager::OnDestroy() {
    Instance.Clear(this);
    // When another catalogue has become the instance, the link must stay for it. The callback
    // looks the instance up at call time, so it needs no new target.
    if (!Instance) Links::RegisterUserSkinUse.Reset();
}

void SkinManager::Start() {
    if (!Tuning::Get<CurrencyConfig>().UseCurrency) return;
    PlayerData* data = PlayerData::Instance();
    if (!data) return;
    double p = CurrentSkinPrice();
    SkinParameters* next = GetNextSkin();
    const double total = data->TotalMass();
    // The total is compared, not spent. With prices 50 and 200 and a total of 120, the first pass
    // unlocks a skin and then 200 < 120 ends the loop. Price and next skin are both read again
    // because UnlockNextSkin changes both.
    while (p < total && next) {
        UnlockNextSkin();
        p = CurrentSkinPrice();
        next = GetNextSkin();
    }
}

SkinParameters* SkinManager::GetSkinWithIndex(int index) const {
    for (const auto& s : Skins)
        if (s && s->skinIndex == index) return s.get();
    return nullptr;
}

SkinParameters* SkinManager::GetNextSkin() const {
    for (const auto& s : Skins)
        if (s && !IsUnlocked(*s)) return s.get();
    return nullptr;
}

int SkinManager::CurrentUnlockedIndex() { return BinaryPrefs::GetInt(CURRENT_UNLOCKED_INDEX_KEY, 0); }

void SkinManager::SetCurrentUnlockedIndex(int value) { BinaryPrefs::SetInt(CURRENT_UNLOCKED_INDEX_KEY, value); }

double SkinManager::CurrentSkinPrice() const {
    const auto& prices = Tuning::Get<CurrencyConfig>().SkinPricesList();
    const int i = CurrentUnlockedIndex();
    // The index equals the list's size once the last price is used, so this bound is reached in
    // normal play and not only with a damaged value.
    if (i < 0 || i >= static_cast<int>(prices.size())) return PRICE_OUTSIDE_LIST;
    return prices[static_cast<size_t>(i)];
}

double SkinManager::PreviousSkinPrice() const {
    const auto& prices = Tuning::Get<CurrencyConfig>().SkinPricesList();
    const int i = CurrentUnlockedIndex() - 1;
    if (i < 0 || i >= static_cast<int>(prices.size())) return 0;
    return prices[static_cast<size_t>(i)];
}

void SkinManager::UnlockNextSkin() {
    SkinParameters* next = GetNextSkin();
    PlayerData* data = PlayerData::Instance();
    if (!next || !data) {
        // Callers check for a next skin first; moving the price on without one would skip a price.
        engine::Log::Warning("[SkinManager.UnlockNextSkin] no locked skin left");
        return;
    }
    data->SetSkinUnlocked(next->skinIndex);
    data->SaveData();
    // The index counts prices used, not skins: if an achievement already gave the second skin, the
    // next price goes to the first one still locked.
    SetCurrentUnlockedIndex(CurrentUnlockedIndex() + 1);
}

void SkinManager::UnlockSkinWithAchievement(int index, const std::string& v, int amount) {
    PlayerData* data = PlayerData::Instance();
    // A skin that is already unlocked stops here, so it is neither logged nor announced again.
    if (!data || data->IsSkinUnlocked(index)) return;
    data->SetSkinUnlocked(index);
    data->SaveData();
    if (App* app = App::Instance()) app->hasUnlockedSkin = true;
    SkinParameters* skin = GetSkinWithIndex(index);
    Links::LogBuySkin(skin ? TemplateName(*skin) : "Skin " + std::to_string(index), v, amount);
    if (skin) Links::SkinBanner->ShowUnlockNotification(*skin);
}

void SkinManager::RegisterSkinUse(int index) {
    PlayerData* data = PlayerData::Instance();
    if (!data) return;
    data->RegisterSkinUse(index);
    // The use is recorded first, so a skin used for the first time is in this count. The total is
    // set rather than incremented, so using the same skin again leaves it unchanged.
    int used = 0;
    for (const auto& s : Skins)
        if (s && !s->isDefaultSkin && data->HasUsedSkin(s->skinIndex)) ++used;
    Links::AchievementManager->SetPersistentData(AchievementKeys::SkinUsed, used);
}

void SkinManager::LockAllSkins() {
    PlayerData* data = PlayerData::Instance();
    SetCurrentUnlockedIndex(0);
    if (!data) return;
    for (const auto& s : Skins) {
        // Default skins stay unlocked, which leaves the player something to wear.
        if (!s || s->isDefaultSkin || !data->IsSkinUnlocked(s->skinIndex)) continue;
        data->SetLocked(s->skinIndex);
        data->SaveData();
    }
}

void SkinManager::UnlockAllSkins() {
    PlayerData* data = PlayerData::Instance();
    SetCurrentUnlockedIndex(0);
    if (!data) return;
    for (const auto& s : Skins) {
        if (!s || data->IsSkinUnlocked(s->skinIndex)) continue;
        data->SetSkinUnlocked(s->skinIndex);
        data->SaveData();
    }
}
