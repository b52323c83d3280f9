// The map loader's reading of a map file.
#include "content/maps/MapFile.h"
#include "fuzz/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    (void)content::maps::ParseMap(fuzz::Text(data, size), "fuzz");
    return 0;
}
