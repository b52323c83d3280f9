// The news-feed configuration document and the news feed's build settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/Newsfeed/NewsfeedAdminModel.h"
#include "game/Newsfeed/NewsfeedConfigModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    // Both readers get the same text: a document the configuration model refuses still reaches the
    // build settings below, as long as it is valid JSON.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto model = Quobix::Newsfeed::NewsfeedConfigModel::Parse(text, error)) {
        if (model->Version < 0) __builtin_trap();  // a version names a cache folder
        (void)model->ToString();
    }
    // The false argument makes a syntax error give a discarded value rather than an exception.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) (void)Quobix::Newsfeed::NewsfeedAdminModel::FromJson(doc, error);
    return 0;
}
