// The run's live-operations settings (--liveops FILE) and the settings resource reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/Config/ConfigAdminModel.h"
#include "game/Config/SettingsResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing, so
    // malformed input ends at the next line.
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    std::string error;
    Quobix::Config::SettingsResources::SetOverrides(doc, error);
    if (auto model = Quobix::Config::ConfigAdminModel::FromJson(doc, error)) (void)model->Profile();
    // The overrides outlive this call; left in place, one input's settings would carry into the
    // next.
    Quobix::Config::SettingsResources::ClearOverrides();
    return 0;
}
