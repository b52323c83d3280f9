// LZF expansion of downloaded configuration and news files.
#include "fuzz/Harness.h"
#include "game/foundation/CompressionUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto text = Quobix::Util::CompressionUtils::Uncompress(std::vector<uint8_t>(data, data + size));
    if (text && text->size() > Quobix::Util::CompressionUtils::MAX_EXPANDED_SIZE) __builtin_trap();
    return 0;
}
