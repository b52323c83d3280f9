#pragma once
// The achievement counters and who listens to them. Per-match counters live in the
// manager of the scene (from their first write in a match until the next reset); the
// persistent ones are integer player preferences named after the key. Every set and
// increment notifies the achievements listening to that key, in the order they started.
// A best score written during a frame is saved after it.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/foundation/Links.h"
#include "game/home/AchievementKeys.h"

class Achievement;

class AchievementManager : public engine::MonoBehaviour {
public:
    struct EditorReferences {
        // The scene's achievements, for the lookups by skin.
        std::vector<engine::Ref<Achievement>> achievements;
    };

    // The manager created last, while its scene stands.
    static inline engine::Singleton<AchievementManager> Instance;

    EditorReferences references;

    void Awake() override;
    void OnDestroy() override;
    // Saves the player preferences after a frame that wrote a best score.
    void LateUpdate() override;

    Achievement* GetAchievementForSkin(int skinId) const;

    void StartListening(AchievementKeys key, Achievement* listener);
    void StopListening(AchievementKeys key, Achievement* listener);
    void TriggerEvent(AchievementKeys key);

    int GetData(AchievementKeys key) const;
    void SetTemporaryData(AchievementKeys key, int newData);
    void IncrementTemporaryData(AchievementKeys key, int increment);
    void DeleteTemporaryData(AchievementKeys key);
    void ResetTemporaryData();
    void SetPersistentData(AchievementKeys key, int newData);
    void IncrementPersistentData(AchievementKeys key, int increment);
    void DeletePersistentData(AchievementKeys key);

    // The per-match counters, in key order.
    std::vector<std::pair<AchievementKeys, int>> TemporaryData() const;
    void MarkDirty() { _isDirty = true; }
    bool IsDirty() const { return _isDirty; }

    // The stored value of a persistent counter (0 when never written).
    static int PersistentValue(AchievementKeys key);
    // Puts the counters behind the achievements' late link. With no manager in the scene,
    // persistent counters are still read and written (nobody listens) and per-match ones
    // are dropped, so that a day or a match counted outside the home is never lost.
    static void Link();
    // The run report's "achievements": persistent counters at exit and the validated ids
    // of the scene's achievements.
    static nlohmann::ordered_json ReportJson();
    static void AddReportSection();

private:
    std::map<AchievementKeys, std::vector<engine::Ref<Achievement>>> _eventDictionary;
    std::map<AchievementKeys, int> _temporaryDataStore;
    bool _isDirty = false;
};
