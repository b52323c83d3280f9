// The binary preference reader (MS-NRBF body of a ".quobixsave" file).
#include "fuzz/Harness.h"
#include "game/foundation/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    auto value = QuobixPackages::Tech::BinaryPrefs::Nrbf::Deserialize(std::vector<uint8_t>(data, data + size), error);
    if (value) {
        std::vector<uint8_t> again;
        QuobixPackages::Tech::BinaryPrefs::Nrbf::Serialize(*value, again, error);
    }
    return 0;
}
