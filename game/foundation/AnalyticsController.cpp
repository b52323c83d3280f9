/*
 * Turns moments of a run into kit events and crash-report keys. Callers pass what they know, and
 * the helpers at the top add the current map, mode and rank, with fallbacks when a manager is
 * absent. Most reports build a property object and leave through Custom, which applies the shared
 * provider list; match start, match end and offer buttons use kit calls of their own. Property
 * names are part of the data sent, so renaming one splits its history between two names.
 */
#include "game/foundation/Tuning.h"
#include "game/foundation/AnalyticsController.h"

#include "engine/core/Time.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Links.h"
#include "game/foundation/TextNumbers.h"
#include "game/match/BaseGameManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"

namespace {
using Props = KitCalls::Properties;

// An empty id stands for both no MapManager and no current map; callers send it as it is.
std::string CurrentMapId() {
    MapManager* maps = MapManager::Instance();
    return maps && maps->CurrentMap() ? maps->CurrentMap()->id : std::string();
}
std::string CurrentModeId() {
    GameModeManager* modes = GameModeManager::Instance();
    return modes && modes->CurrentMode() ? modes->CurrentMode()->id : std::string();
}
// Gives 0 when no RankManager exists, so a report still goes out.
int CachedRank() {
    RankManager* rank = RankManager::Instance();
    return rank ? rank->CachedRank() : 0;
}
// Shared exit for custom events, so that each reaches the same providers, in the order _providers
// lists them.
void Custom(const std::string& name, const Props& p) { KitCalls::CustomEvent(name, p, AnalyticsController::_providers); }
}  // namespace

// Marks a crash key with the engine time at which it was set, after an "@", so a crash report
// shows how the last steps followed each other.
std::string AnalyticsController::ClockValue() {
    std::string value = "@";
    value += TextNumbers::Format(engine::Time::time());
    return value;
}

// The base Awake runs first because Instance() is read right after it. The locator receives
// whatever Instance() returns, not this object directly.
void AnalyticsController::Awake() {
    SingletonMB::Awake();
    QuobixServiceLocator::SetAnalytics(Instance());
}

void AnalyticsController::GameStart() {
    KitCalls::SetCrashKey("GameStarted", ClockValue());
    KitCalls::GameStarted(CurrentMapId());
}

// Sends a snapshot of the player's state when the main view is reported. The control type is read
// from the tuning at each call, so it follows the records in force at that moment.
void AnalyticsController::MainView() {
    KitCalls::SetCrashKey("MainView", ClockValue());
    bool autoRun = Tuning::Get<GeneralConfig>().AutoRunControls;
    Props p = Props::object();
    p["game_count"] = KitCalls::GameCount();
    p["rank_level"] = CachedRank();
    p["game_mode"] = CurrentModeId();
    p["total_mass"] = PlayerData::Instance()->TotalMass();
    p["control_type"] = autoRun ? "AutoRun" : "Default";
    Custom("mainview", p);
}

// Deaths and collected mass come from the running match, so call this while BaseGameManager still
// holds its counts; with no match both go out as 0.
void AnalyticsController::GameEnd(bool win, int score, int kills, int position,
                                  const std::optional<std::vector<int>>& durationForUpdates) {
    KitCalls::SetCrashKey("GameEnded", ClockValue());
    BaseGameManager* match = BaseGameManager::Instance.get();
    Props p = Props::object();
    p["kills"] = kills;
    p["rank_level"] = CachedRank();
    p["game_mode"] = CurrentModeId();
    p["leaderboard_position"] = position;
    p["skin"] = Links::CurrentSkinTemplateName();
    p["death_count"] = match ? match->DeathCount() : 0;
    p["mass_collected"] = match ? match->MassCollected() : 0.0;
    // Missing and empty lists are treated alike: the property is left out instead of being sent
    // empty.
    if (durationForUpdates && !durationForUpdates->empty()) p["level_up_times"] = *durationForUpdates;
    // The score leaves as a float, which holds whole numbers exactly up to 16,777,216. The map id
    // travels as an argument of its own, not among the properties.
    KitCalls::GameFinished(win, static_cast<float>(score), CurrentMapId(), p);
}

void AnalyticsController::RVButtonDisplayed(const std::string& v) { KitCalls::RewardedVideoButtonShown(v); }

void AnalyticsController::LogBuySkin(const std::string& index, const std::string& currencyType, double amount) {
    Props p = Props::object();
    p["skin"] = index;
    p["currency_type"] = currencyType;
    p["amount"] = amount;
    p["game_count"] = KitCalls::GameCount();
    Custom("SkinBought", p);
    // This key holds the skin index, unlike the other crash keys here, which hold a clock value.
    KitCalls::SetCrashKey("Skin_Bought", index);
}

// The game type is sent under "game_type" here, while HalfTimeTriggered and RevengeUsed send
// theirs under "game_mode"; queries over these events need both names.
void AnalyticsController::ExtraTimeTriggered(float score, int kills, int level, const std::string& gameType) {
    Props p = Props::object();
    p["game_count"] = KitCalls::GameCount();
    p["score"] = score;
    p["kills"] = kills;
    p["rank_level"] = level;
    p["game_type"] = gameType;
    KitCalls::SetCrashKey("ExtraTimeShown", ClockValue());
    Custom("Extra_Time_Trigger", p);
}

void AnalyticsController::HalfTimeTriggered(float score, int kills, int level, const std::string& gameType) {
    Props p = Props::object();
    p["game_count"] = KitCalls::GameCount();
    p["score"] = score;
    p["kills"] = kills;
    p["rank_level"] = level;
    p["game_mode"] = gameType;
    KitCalls::SetCrashKey("HalfTimeShown", ClockValue());
    Custom("Half_Time_Trigger", p);
}

void AnalyticsController::RevengeUsed(float score, int kills, int level, const std::string& gameType) {
    Props p = Props::object();
    p["game_count"] = KitCalls::GameCount();
    p["score"] = score;
    p["kills"] = kills;
    // The level goes out as "level_number" in this event, and as "rank_level" in the two time
    // offers.
    p["level_number"] = level;
    p["game_mode"] = gameType;
    KitCalls::SetCrashKey("RevengeUsed", ClockValue());
    Custom("Revenge_Used", p);
}

// Both totals come from the caller and are sent unchanged; nothing checks that before plus
// collected gives after.
void AnalyticsController::PileUpShown(double massCollected, double totalBefore, double totalAfter, bool rvUsed,
                                      bool skinUnlocked) {
    Props p = Props::object();
    p["game_count"] = KitCalls::GameCount();
    p["mass_collected"] = massCollected;
    p["total_mass_before"] = totalBefore;
    p["total_mass_after"] = totalAfter;
    p["RV_used"] = rvUsed;
    p["skin_unlocked"] = skinUnlocked;
    KitCalls::SetCrashKey("Pile Up Used", ClockValue());
    Custom("pile_up_shown", p);
}

void AnalyticsController::GameModeClicked(const std::string& mode, const std::string& previousMode) {
    Props p = Props::object();
    p["game_count"] = KitCalls::GameCount();
    p["mode_chosen"] = mode;
    p["mode_previous"] = previousMode;
    KitCalls::SetCrashKey("game_mode_clicked", ClockValue());
    Custom("game_mode_clicked", p);
}

// Static, so the result can be reported without a live controller. It sets no crash key.
void AnalyticsController::RemoteConfigCompleted(const std::string& description, long long responseCode, bool hasCache,
                                                bool timeout) {
    Props p = Props::object();
    p["timeout"] = timeout;
    p["error"] = description;
    // long long and int64_t can be different types of the same size, so the cast settles which one
    // the property object receives.
    p["response_code"] = static_cast<int64_t>(responseCode);
    p["has_cache"] = hasCache;
    Custom("remote_config_received", p);
}
