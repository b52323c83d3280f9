/*
 * Holds the achievement counters and tells listening achievements when one changes. Each set or
 * increment first writes its store, the per-match map or the player preferences, and then triggers
 * the key, so a listener that reads back through GetData sees the state after the write. A
 * per-match entry hides the stored value of the same key until it is deleted or reset. Other code
 * reaches the counters through a late link, which looks up the current manager on each call and
 * falls back to the preferences when there is none.
 */
#include "game/home/AchievementManager.h"

#include <algorithm>
#include <string>

#include "engine/core/RunReport.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Tuning.h"
#include "game/home/Achievement.h"
#include "game/home/StoredDate.h"

namespace {

std::string PrefKey(AchievementKeys key) { return std::string(AchievementKeyNames::Name(key)); }

// The late link: the scene's manager, or the bare persistent store without one.
struct Counters : Links::IAchievementManager {
    // Looked up on every call, never cached, because the manager comes and goes with its scene
    // while this object lives for the whole run.
    static AchievementManager* M() { return AchievementManager::Instance.get(); }
    int GetData(AchievementKeys key) override {
        return M() ? M()->GetData(key) : AchievementManager::PersistentValue(key);
    }
    void SetTemporaryData(AchievementKeys key, int v) override {
        if (M()) M()->SetTemporaryData(key, v);
    }
    void IncrementTemporaryData(AchievementKeys key, int v) override {
        if (M()) M()->IncrementTemporaryData(key, v);
    }
    // Without a manager the value is written straight to the preferences and no achievement is
    // checked.
    void SetPersistentData(AchievementKeys key, int v) override {
        if (M()) M()->SetPersistentData(key, v);
        else engine::PlayerPrefs::SetInt(PrefKey(key), v);
    }
    void IncrementPersistentData(AchievementKeys key, int v) override {
        if (M()) M()->IncrementPersistentData(key, v);
        else engine::PlayerPrefs::SetInt(PrefKey(key), AchievementManager::PersistentValue(key) + v);
    }
    std::vector<std::pair<AchievementKeys, int>> TemporaryData() override {
        return M() ? M()->TemporaryData() : std::vector<std::pair<AchievementKeys, int>>{};
    }
    // Hands out a filled-in view rather than the achievement itself, so the caller holds no
    // pointer into the scene. The values are those of the moment of the call; nullopt means no
    // manager or no achievement for that skin.
    std::optional<Links::SkinAchievement> GetAchievementForSkin(int skinId) override {
        Achievement* a = M() ? M()->GetAchievementForSkin(skinId) : nullptr;
        if (!a) return std::nullopt;
        Links::SkinAchievement view;
        view.description = a->GetDescription();
        view.hasProgression = a->hasProgression;
        view.hasBestScore = a->hasBestScore;
        view.currentState = a->GetCurrentState();
        view.objective = a->GetObjective();
        view.best = a->GetBest();
        return view;
    }
    void ResetTemporaryData() override {
        if (M()) M()->ResetTemporaryData();
    }
};
Counters counters;

}  // namespace

void AchievementManager::Awake() {
    Instance.Set(this);
    Link();
}

void AchievementManager::OnDestroy() { Instance.Clear(this); }

// However many best scores are marked during a frame, the preferences are saved once here.
void AchievementManager::LateUpdate() {
    if (!_isDirty) return;
    engine::PlayerPrefs::Save();
    _isDirty = false;
}

// The first match in list order wins if two achievements name the same skin; empty references are
// skipped.
Achievement* AchievementManager::GetAchievementForSkin(int skinId) const {
    for (const auto& a : references.achievements)
        if (a && a->unlockableSkinId == skinId) return a.get();
    return nullptr;
}

// Nothing filters duplicates: a listener added twice to one key is checked twice per change and
// needs two StopListening calls.
void AchievementManager::StartListening(AchievementKeys key, Achievement* listener) {
    // The currency variant unlocks skins with collected mass: no achievement listens.
    if (Tuning::Get<CurrencyConfig>().UseCurrency || !listener) return;
    _eventDictionary[key].emplace_back(listener);
}

// Removes the first matching entry only, and erasing keeps the others in the order they started.
// An unknown key or listener is ignored.
void AchievementManager::StopListening(AchievementKeys key, Achievement* listener) {
    auto it = _eventDictionary.find(key);
    if (it == _eventDictionary.end() || !listener) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), engine::Ref<Achievement>(listener));
    if (at != list.end()) list.erase(at);
}

void AchievementManager::TriggerEvent(AchievementKeys key) {
    auto it = _eventDictionary.find(key);
    if (it == _eventDictionary.end()) return;
    // A check may unlock a skin and open its banner; the list it walks stays as it was.
    const std::vector<engine::Ref<Achievement>> listeners = it->second;
    // The references are tested one by one, as an earlier check in this walk may have destroyed a
    // later listener. One that merely stopped listening during the walk is still checked this
    // time.
    for (const auto& a : listeners)
        if (a) a->CheckValidation();
}

// An entry counts even when it is 0. With 12 stored and a per-match entry of 3 the result is 3;
// once that entry is gone it is 12 again.
int AchievementManager::GetData(AchievementKeys key) const {
    auto it = _temporaryDataStore.find(key);
    return it != _temporaryDataStore.end() ? it->second : PersistentValue(key);
}

void AchievementManager::SetTemporaryData(AchievementKeys key, int newData) {
    _temporaryDataStore[key] = newData;
    TriggerEvent(key);
}

// The stored value is not the starting point: with 12 stored and no per-match entry, adding 2
// makes GetData return 2, not 14.
void AchievementManager::IncrementTemporaryData(AchievementKeys key, int increment) {
    _temporaryDataStore[key] += increment;  // a new entry starts at 0
    TriggerEvent(key);
}

// Deleting or resetting notifies no listener; the next read simply falls through to the stored
// value.
void AchievementManager::DeleteTemporaryData(AchievementKeys key) { _temporaryDataStore.erase(key); }

void AchievementManager::ResetTemporaryData() { _temporaryDataStore.clear(); }

void AchievementManager::SetPersistentData(AchievementKeys key, int newData) {
    engine::PlayerPrefs::SetInt(PrefKey(key), newData);
    TriggerEvent(key);
}

// Adds to the stored value, not to what GetData returns, so a per-match entry for the same key
// does not leak into the preferences.
void AchievementManager::IncrementPersistentData(AchievementKeys key, int increment) {
    engine::PlayerPrefs::SetInt(PrefKey(key), PersistentValue(key) + increment);
    TriggerEvent(key);
}

void AchievementManager::DeletePersistentData(AchievementKeys key) { engine::PlayerPrefs::DeleteKey(PrefKey(key)); }

std::vector<std::pair<AchievementKeys, int>> AchievementManager::TemporaryData() const {
    return {_temporaryDataStore.begin(), _temporaryDataStore.end()};
}

int AchievementManager::PersistentValue(AchievementKeys key) { return engine::PlayerPrefs::GetInt(PrefKey(key), 0); }

// Every Awake runs this again, which is harmless: the link gets the same static object each time.
void AchievementManager::Link() {
    Links::AchievementManager.Set([] { return &counters; });
}

nlohmann::ordered_json AchievementManager::ReportJson() {
    nlohmann::ordered_json out;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (AchievementKeys key : AchievementKeyNames::All())
        if (AchievementKeyNames::IsPersistent(key)) values[PrefKey(key)] = PersistentValue(key);
    out["counters"] = std::move(values);
    nlohmann::ordered_json validated = nlohmann::ordered_json::array();
    if (AchievementManager* m = Instance.get())
        for (const auto& a : m->references.achievements) {
            if (!a) continue;
            const std::string key = a->ValidatedKey();
            // A key that merely exists is not enough; its text must parse as a date for the
            // achievement to be listed. Without a manager the list stays an empty array, while the
            // counters above are still reported.
            if (engine::PlayerPrefs::HasKey(key) && StoredDate::Parse(engine::PlayerPrefs::GetString(key, "")))
                validated.push_back(a->AchievementId());
        }
    out["validated"] = std::move(validated);
    return out;
}

// Registers a function instead of a finished value, so the counters can be read when the report is
// made.
void AchievementManager::AddReportSection() { engine::RunReport::AddSection("achievements", [] { return ReportJson(); }); }
