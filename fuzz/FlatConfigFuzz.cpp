// The flat configuration's reader: a downloaded body is expanded from LZF (bounded) and
// parsed; the raw bytes are also parsed as the cache or shipped copy would be.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/Config/ConfigManager.h"
#include "game/foundation/CompressionUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    std::vector<std::pair<std::string, Quobix::Config::ConfigManager::Value>> map;
    std::string text(reinterpret_cast<const char*>(data), size);
    Quobix::Config::ConfigManager::ProcessConfigData(text, map);
    std::vector<uint8_t> bytes(data, data + size);
    if (auto expanded = Quobix::Util::CompressionUtils::Uncompress(bytes, 4u << 20))
        Quobix::Config::ConfigManager::ProcessConfigData(*expanded, map);
    return 0;
}
