// The configuration model's reader: a document processed into records, then written
// back out, logged and given an override, as the game and the console would.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/Config/ConfigModelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    using Quobix::Config::ConfigModelManager;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (ConfigModelManager::ProcessConfigModelData(text)) {
        std::string out = ConfigModelManager::Serialize();
        ConfigModelManager::ProcessConfigModelData(out);
        ConfigModelManager::SetConfigModelObject("Reward", "gold", "cost", "50");
        ConfigModelManager::SetConfigModelObject("ABTGroup", "g1", "languages", "en,,fr");
        ConfigModelManager::LogConfigModel();
    }
    return 0;
}
