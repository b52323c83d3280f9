// The headless input-script reader.
#include "apps/vorl/InputScript.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    vorlapp::InputScript script;
    // Pump runs only on a script that parsed; rejected input ends with the reader.
    if (script.Parse(fuzz::Text(data, size))) script.Pump(1e9);
    return 0;
}
