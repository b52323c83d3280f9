// The news feed document: items, dates, display order and actions.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Browser.h"
#include "engine/core/Log.h"
#include "game/Newsfeed/NewsModel.h"
#include "game/Newsfeed/NewsfeedManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Recording is switched on once, before any action can run, so the pages that RunAction opens
    // land in the list checked at the end.
    static bool quiet = [] {
        engine::Log::SetConsole(false);
        engine::Browser::StartRecording();
        return true;
    }();
    (void)quiet;
    std::string error;
    auto feed = Quobix::Newsfeed::NewsfeedModel::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!feed) return 0;
    (void)feed->ToString();
    for (const auto& item : Quobix::Newsfeed::NewsfeedManager::SortedActive(feed->News)) {
        (void)item.ToString();
        (void)Quobix::Newsfeed::NewsfeedManager::GetNewsTitle(item);
        Quobix::Newsfeed::NewsfeedManager::RunAction(item);
    }
    // Only web pages may ever reach the browser.
    for (const auto& url : engine::Browser::recorded()) {
        std::string head;
        for (char c : url.substr(0, 8)) head.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0) __builtin_trap();
    }
    return 0;
}
