/*
 * Converts the offer counters to and from the record format of the binary preferences. ToNrbf and
 * FromNrbf must agree on the class name, the member names and their types, since reading looks
 * members up by name and exact type. Reading is all or nothing, except for lastMap, which may be
 * empty.
 */
#include "game/match/modes/extratime/TriggerData.h"

#include <variant>

using namespace QuobixPackages::Tech::BinaryPrefs;

namespace {
constexpr int KIND_SHIFT = 62;

// Packs the kind into the top two bits above the ticks, so one 64-bit value carries both.
NrbfDateTime ToStored(const engine::DateTime& d) {
    return NrbfDateTime{d.Ticks() | (static_cast<int64_t>(d.Kind()) << KIND_SHIFT)};
}
engine::DateTime FromStored(const NrbfDateTime& d) {
    // Two bits can hold 0 to 3; the modulo keeps the cast within 0 to 2, so a stored 3 becomes 0.
    return engine::DateTime(d.Ticks(), static_cast<engine::DateTimeKind>(d.Kind() % 3));
}

template <class T>
const T* Member(const NrbfObject& o, const char* name) {
    // Null covers both a missing member and one of another type. The pointer refers into the
    // object, so it is valid only as long as that object is.
    const NrbfMember* m = o.Find(name);
    return m ? std::get_if<T>(m) : nullptr;
}
}  // namespace

NrbfObject TriggerData::ToNrbf() const {
    NrbfObject o{"TriggerData", Nrbf::GAME_LIBRARY, {}};
    o.members = {{"lastDate", ToStored(lastDate)},
                 {"lastSession", lastSession},
                 {"lastLevel", lastLevel},
                 {"lastMap", lastMap ? NrbfMember{*lastMap} : NrbfMember{}},
                 {"previousDay", ToStored(previousDay)},
                 {"triggersPerDay", triggersPerDay},
                 {"previousSession", previousSession},
                 {"triggersPerSession", triggersPerSession},
                 {"previousGame", previousGame},
                 {"triggersPerGame", triggersPerGame}};
    return o;
}

std::optional<TriggerData> TriggerData::FromNrbf(const NrbfObject& o) {
    if (o.className != "TriggerData") return std::nullopt;
    TriggerData d;
    const auto* lastDate = Member<NrbfDateTime>(o, "lastDate");
    const auto* previousDay = Member<NrbfDateTime>(o, "previousDay");
    if (!lastDate || !previousDay) return std::nullopt;
    d.lastDate = FromStored(*lastDate);
    d.previousDay = FromStored(*previousDay);
    struct IntField {
        const char* name;
        int* out;
    };
    // Pairs each stored name with the field it fills. One missing or mistyped number rejects the
    // whole record, and the partly filled local is dropped.
    for (IntField f : {IntField{"lastSession", &d.lastSession}, IntField{"lastLevel", &d.lastLevel},
                       IntField{"triggersPerDay", &d.triggersPerDay}, IntField{"previousSession", &d.previousSession},
                       IntField{"triggersPerSession", &d.triggersPerSession},
                       IntField{"previousGame", &d.previousGame}, IntField{"triggersPerGame", &d.triggersPerGame}}) {
        const int32_t* v = Member<int32_t>(o, f.name);
        if (!v) return std::nullopt;
        *f.out = *v;
    }
    // An absent or empty map is accepted, because ToNrbf writes an empty member when there is
    // none.
    if (const auto* map = Member<std::string>(o, "lastMap")) d.lastMap = *map;
    return d;
}
