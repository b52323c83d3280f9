/*
 * Gives callers one method per reportable moment, so event names and property keys stay in the
 * source file and callers hand over plain values. Awake publishes the object through the service
 * locator. The tags and the provider list are inline statics, readable without an instance.
 */
#pragma once
// The game's analytics events and crash-report keys, sent through the game-services
// kit, and the placement tags of the rewarded-video offers.
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/SingletonMB.h"

class AnalyticsController : public QuobixPackages::Tech::SingletonMB<AnalyticsController> {
public:
    // The tags are plain text and mix spelling styles, such as extra_time and DoubleXP.
    // RVButtonDisplayed passes its argument on unchanged, so use these constants instead of
    // retyping them.
    static inline const std::string RV_Extra_Time = "extra_time";
    static inline const std::string RV_Half_Time_Boost = "half_time_boost";
    static inline const std::string RV_Revive_Bigger = "revive_bigger";
    static inline const std::string RV_Get_Revenge = "get_revenge";
    static inline const std::string RV_Double_XP = "DoubleXP";
    static inline const std::string RV_Get_Game_Mode = "GetGameMode";
    static inline const std::string RV_Play_Bigger = "PlayBigger";
    // Kit provider numbers: game analytics 1, product analytics 2, the kit's own 0.
    static inline const std::vector<int> _providers = {1, 2, 0};
    static inline const std::string RV_Double_Gold = "double_gold";

    void Awake() override;

    void GameStart();
    void MainView();
    // Leaving out durationForUpdates has the same effect as passing an empty list: no level-up
    // times are sent.
    void GameEnd(bool win, int score, int kills, int position,
                 const std::optional<std::vector<int>>& durationForUpdates = std::nullopt);
    void RVButtonDisplayed(const std::string& v);
    void LogBuySkin(const std::string& index, const std::string& currencyType, double amount);
    void ExtraTimeTriggered(float score, int kills, int level, const std::string& gameType);
    void HalfTimeTriggered(float score, int kills, int level, const std::string& gameType);
    void RevengeUsed(float score, int kills, int level, const std::string& gameType);
    void PileUpShown(double massCollected, double totalBefore, double totalAfter, bool RV_used, bool skin_unlocked);
    void GameModeClicked(const std::string& mode, const std::string& previousMode);
    // Needs no instance, so it can be called before the component wakes.
    static void RemoteConfigCompleted(const std::string& description, long long responseCode, bool hasCache, bool timeout);

private:
    // Text for crash keys, taken from the engine clock at the call.
    static std::string ClockValue();
};
