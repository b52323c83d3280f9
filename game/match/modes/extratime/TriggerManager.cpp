/*
 * Limits how often an offer may appear, using counters stored separately for each rule type.
 * ShouldTrigger loads the counters, refreshes them and tests cool-down, caps and score conditions
 * without saving anything. TriggerEvent is the step that records a showing, so callers must call
 * it once the offer is really shown, or the limits never fill up.
 */
#include "game/match/modes/extratime/TriggerManager.h"

#include "engine/core/Log.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"

using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;

void TriggerManager::Awake() {
    SingletonMB<TriggerManager>::Awake();
    engine::Ref<TriggerManager> self(this);
    // The match asks once per match whether its extra-time offer may come.
    Links::ShouldShowExtraTime.Set([self] {
        return self && self->ShouldTrigger(Tuning::Get<ExtraTimeTriggerConfig>(), 0);
    });
}

void TriggerManager::OnDestroySpecific() {
    if (!Instance) Links::ShouldShowExtraTime.Reset();
}

engine::DateTime TriggerManager::checkTime() const { return engine::DateTime::Now(); }
int TriggerManager::sessionCheck() const { return KitCalls::AppLaunchCount(); }
int TriggerManager::gameCheck() const { return KitCalls::GameCount(); }

TriggerData TriggerManager::LoadData(const TriggerBase& triggerBase) const {
    const std::string key = triggerBase.RuleTypeName();
    if (!BinaryPrefs::HasKey(key)) return TriggerData();
    return BinaryPrefs::GetClass<TriggerData>(key, TriggerData());
}

bool TriggerManager::ShouldTrigger(const TriggerBase& r, int score) {
    // Without restrictions the stored counters are not even read, though TriggerEvent still keeps
    // counting.
    if (!r.UseRestrictions) return true;
    TriggerData data = UpdateData(LoadData(r));
    if (r.FrequencyRestrictions && !CoolDownReached(data, r)) {
        engine::Log::Error("Cool down not reached");
        return false;
    }
    if (r.UseCaps && CapReached(data, r)) {
        engine::Log::Error("Cap reached");
        return false;
    }
    return r.UseConditions ? ConditionsMet(score, r) : true;
}

TriggerData TriggerManager::UpdateData(TriggerData data) const {
    const engine::DateTime now = checkTime();
    // The fraction is cut off, so 23 hours counts as 0 days and 25 hours as 1. The day is a
    // 24-hour window from the stored start, not a calendar day.
    if (static_cast<int64_t>((now - data.previousDay).TotalDays()) >= 1) {
        data.previousDay = now;
        data.triggersPerDay = 0;
    }
    if (gameCheck() != data.previousGame) {
        data.previousGame = gameCheck();
        data.triggersPerGame = 0;
    }
    if (sessionCheck() != data.previousSession) {
        data.previousSession = sessionCheck();
        data.triggersPerSession = 0;
    }
    return data;
}

bool TriggerManager::CoolDownReached(const TriggerData& data, const TriggerBase& r) const {
    const engine::TimeSpan since = checkTime() - data.lastDate;
    // The limit itself still counts as too early: with a DayRate of 1, exactly one day is refused.
    // A rate of 0 switches its test off.
    if (r.DayRate > 0 && since.TotalDays() <= r.DayRate) return false;
    if (r.HourRate > 0 && since.TotalHours() <= r.HourRate) return false;
    if (r.SessionRate > 0 && sessionCheck() % r.SessionRate == 0) return false;
    if (r.GameRate > 0 && gameCheck() % r.GameRate == 0) return false;
    return true;
}

bool TriggerManager::CapReached(const TriggerData& data, const TriggerBase& r) {
    // A cap of 0 means no cap. With a DayCap of 2, counts 0 and 1 pass and 2 is refused.
    return (r.DayCap > 0 && data.triggersPerDay >= r.DayCap) ||
           (r.SessionCap > 0 && data.triggersPerSession >= r.SessionCap) ||
           (r.GameCap > 0 && data.triggersPerGame >= r.GameCap);
}

bool TriggerManager::ConditionsMet(int Score, const TriggerBase& r) {
    const int L = r.LessThanScore;
    const int M = r.MoreThanScore;
    // Both bounds are exclusive: with M 50 and L 100, 75 passes while 50 and 100 fail. If M is not
    // below L, the lower bound is ignored and L alone decides.
    if (L > 0 && M > 0 && M < L) return M < Score && Score < L;
    if (L > 0) return Score < L;
    return M <= 0 || Score > M;
}

TriggerData TriggerManager::IncrementCounts(TriggerData data) const {
    ++data.triggersPerDay;
    ++data.triggersPerGame;
    ++data.triggersPerSession;
    data.lastDate = checkTime();
    data.lastLevel = gameCheck();
    data.lastSession = sessionCheck();
    return data;
}

void TriggerManager::TriggerEvent(const TriggerBase& r) {
    // Refreshing comes first so that expired counters restart at 0 before the increment; a first
    // showing is therefore stored as 1, not as -1 plus 1.
    const TriggerData data = IncrementCounts(UpdateData(LoadData(r)));
    BinaryPrefs::SetClass(r.RuleTypeName(), data);
}
