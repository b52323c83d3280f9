/*
 * Chooses between the loader's registered record set and a default set built on first use.
 */
#include "game/foundation/Tuning.h"

namespace Tuning {
namespace {
TuningSet* registered = nullptr;
engine::Ref<engine::Object> owner;
}  // namespace

TuningSet& Defaults() {
    static TuningSet defaults;
    return defaults;
}

TuningSet& Current() { return registered && owner ? *registered : Defaults(); }

void Register(TuningSet* set, const engine::Object* by) {
    registered = set;
    owner = const_cast<engine::Object*>(by);
}

void Unregister(const TuningSet* set) {
    // A set that has already been replaced leaves the newer registration alone.
    if (registered == set) registered = nullptr;
}

}  // namespace Tuning
