#pragma once
// The offer limiter: decides from a rule record and the offer's stored counters whether
// an offer may be shown now, and records each offer shown. One in the scene of each mode
// that offers extra time; it answers the match's extra-time check.
#include "engine/core/DateTime.h"
#include "game/foundation/SingletonMB.h"
#include "game/foundation/TuningRecords.h"
#include "game/match/modes/extratime/TriggerData.h"

class TriggerManager : public QuobixPackages::Tech::SingletonMB<TriggerManager> {
public:
    void Awake() override;
    void OnDestroySpecific() override;

    // Whether the offer may be shown now.
    bool ShouldTrigger(const TriggerBase& triggerBase, int score);
    // Records one shown offer.
    void TriggerEvent(const TriggerBase& triggerBase);

    // The local date-time now, the kit's app-launch count and its game count.
    virtual engine::DateTime checkTime() const;
    virtual int sessionCheck() const;
    virtual int gameCheck() const;

    // Inner steps.
    TriggerData LoadData(const TriggerBase& triggerBase) const;
    TriggerData UpdateData(TriggerData data) const;
    bool CoolDownReached(const TriggerData& data, const TriggerBase& triggerBase) const;
    static bool CapReached(const TriggerData& data, const TriggerBase& triggerBase);
    static bool ConditionsMet(int Score, const TriggerBase& triggerBase);
    TriggerData IncrementCounts(TriggerData data) const;
};
