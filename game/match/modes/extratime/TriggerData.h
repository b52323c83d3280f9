#pragma once
// The stored counters of one kind of rate-limited offer, kept in the binary preferences
// under the rule record's type name ("ExtraTimeTriggerConfig" for the extra-time offer).
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "game/foundation/Nrbf.h"

class TriggerData {
public:
    engine::DateTime lastDate = engine::DateTime::MinValue();
    int lastSession = -1;
    int lastLevel = -1;
    std::optional<std::string> lastMap;
    engine::DateTime previousDay = engine::DateTime::MinValue();
    int triggersPerDay = -1;
    int previousSession = -1;
    int triggersPerSession = -1;
    int previousGame = -1;
    int triggersPerGame = -1;

    QuobixPackages::Tech::BinaryPrefs::NrbfObject ToNrbf() const;
    // Nothing when the object is not a complete TriggerData.
    static std::optional<TriggerData> FromNrbf(const QuobixPackages::Tech::BinaryPrefs::NrbfObject& o);
};
