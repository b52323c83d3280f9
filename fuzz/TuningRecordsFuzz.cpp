// Tuning records from remote items, and the kit settings document holding them.
#include <nlohmann/json.hpp>

#include "fuzz/Harness.h"
#include "game/foundation/TuningRecords.h"
#include "kit/KitSettings.h"

namespace {
template <class... R>
void ApplyAll(const nlohmann::json& items) {
    auto one = [&](auto record) {
        using T = decltype(record);
        // A record type with no item in the document is applied from a null pointer, so absent
        // items are tried as well. When items is not a JSON object, find gives end() and each type
        // takes that path.
        auto it = items.find(T::TypeName);
        T r = kit::ApplyRemoteItem<T>(it == items.end() ? nullptr : &*it, T::TypeName);
        (void)kit::ToRemoteItem(r, T::TypeName);
        // The requires tests are settled at compile time, so one lambda serves record types with
        // and without these methods.
        if constexpr (requires { r.SetMultiplier(); }) r.SetMultiplier();
        if constexpr (requires { r.SkinPricesList(); }) r.SkinPricesList();
    };
    (one(R{}), ...);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    kit::KitSettings settings = kit::KitSettings::FromJson(doc, "fuzz");
    ApplyAll<GeneralConfig, HalfTimeConfig, BlackVorlConfig, CatchUpConfig, CurrencyConfig, ScoreConfig,
             StartBiggerGameOver, ExtraTimeConfig, ExtraTimeTriggerConfig>(settings.remoteItems);
    return 0;
}
