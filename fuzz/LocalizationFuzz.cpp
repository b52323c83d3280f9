// A localisation table, then a lookup through it.
#include "engine/text/Localization.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // The table is shared between calls, so it is emptied first; otherwise an entry from an
    // earlier input could answer this lookup.
    engine::Localization::Clear();
    if (engine::Localization::LoadText(fuzz::Text(data, size), "English", "fuzz")) {
        engine::Localization::SetLanguage("English");
        (void)engine::Localization::GetTranslation("PLAY");
    }
    return 0;
}
