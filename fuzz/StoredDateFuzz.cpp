// Dates read back from the player preferences (validation dates, the last connection).
#include "engine/core/DateTime.h"
#include "fuzz/Harness.h"
#include "game/home/StoredDate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text = fuzz::Text(data, size);
    if (auto d = StoredDate::Parse(text)) {
        if (d->Kind() != engine::DateTimeKind::Utc) __builtin_trap();
        // What is written reads back as the same moment.
        auto again = StoredDate::Parse(d->ToIso8601());
        if (!again || *again != *d) __builtin_trap();
        (void)d->AddDays(1);
    }
    return 0;
}
