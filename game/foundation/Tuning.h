#pragma once
// The one way to read the tuning records: `Tuning::Get<GeneralConfig>()` and the like.
// The loader registers its record set when it wakes; every reader gets the loaded
// record, or, before that and in tools and tests that run without a loader, the one
// shipped default set (each record's constructor defaults).
#include <type_traits>

#include "engine/core/Object.h"
#include "game/foundation/TuningRecords.h"

// Every typed tuning record of the run, in the loader's order.
struct TuningSet {
    ExtraTimeConfig extraTimeConfig;
    ExtraTimeTriggerConfig extraTimeTriggers;
    StartBiggerGameOver startBiggerGameOver;
    HalfTimeConfig halfTimeConfig;
    GeneralConfig generalConfig;
    CatchUpConfig catchUpConfig;
    CurrencyConfig currencyConfig;
    BlackVorlConfig blackVorlConfig;
    ScoreConfig scoreConfig;

    template <class R>
    R& Record() {
        if constexpr (std::is_same_v<R, ExtraTimeConfig>) return extraTimeConfig;
        else if constexpr (std::is_same_v<R, ExtraTimeTriggerConfig>) return extraTimeTriggers;
        else if constexpr (std::is_same_v<R, StartBiggerGameOver>) return startBiggerGameOver;
        else if constexpr (std::is_same_v<R, HalfTimeConfig>) return halfTimeConfig;
        else if constexpr (std::is_same_v<R, GeneralConfig>) return generalConfig;
        else if constexpr (std::is_same_v<R, CatchUpConfig>) return catchUpConfig;
        else if constexpr (std::is_same_v<R, CurrencyConfig>) return currencyConfig;
        else if constexpr (std::is_same_v<R, BlackVorlConfig>) return blackVorlConfig;
        else {
            static_assert(std::is_same_v<R, ScoreConfig>, "not a tuning record");
            return scoreConfig;
        }
    }
};

namespace Tuning {

// The shipped defaults; tests change them to try other tunings.
TuningSet& Defaults();
// The set readers get: the registered one, else the defaults.
TuningSet& Current();
// The loader's set, read while `owner` lives; unregistering it returns readers to
// the defaults.
void Register(TuningSet* set, const engine::Object* owner);
void Unregister(const TuningSet* set);

template <class R>
R& Get() {
    return Current().Record<R>();
}

}  // namespace Tuning
