#pragma once
// The news feed: loads the feed of the configured version from the device's cache, or
// downloads and caches it, keeps the items that are active now in display order (pinned
// first, newest first), counts the unread ones, picks texts by system language and runs
// an item's action.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Newsfeed/NewsModel.h"
#include "game/foundation/Links.h"

namespace Quobix::Newsfeed {

class NewsfeedManager {
public:
    static constexpr size_t MaxFeedBytes = 8u * 1024 * 1024;
    // The read flag of an item id.
    static std::string ReadPlayerPrefKey(int id) { return "news:" + std::to_string(id); }

    static engine::Event<>& OnInit();
    static engine::Event<std::string>& OnError();
    static engine::Event<ActionType, std::string>& OnAction();
    static engine::Event<int>& OnRooterChange();

    static void Init();
    static bool Initialised();
    static int Version();
    static const std::vector<NewsModel>& News();
    static int RoosterNewsCount();
    static std::string S3BaseUri();
    static std::string GetVersionedStaticCachePath();

    static std::string GetNewsTitle(const NewsModel& newsData);
    static std::string GetNewsContent(const NewsModel& newsData);
    static void RunAction(const NewsModel& newsData);
    static void ConsumeRooster();

    // The active items of a feed in display order.
    static std::vector<NewsModel> SortedActive(const std::vector<NewsModel>& feed);
    // The feed's text suffix of an engine language name ("German" -> "De"); "En" otherwise.
    static std::string LanguageSuffix(const std::string& language);

    // What the load did, for the run report: cache, download or none.
    static const std::string& Source();
    struct ActionRecord {
        int id = 0;
        std::string resource;
        std::string result;  // opened, cta, dls, refused or error
    };
    static const std::vector<ActionRecord>& Actions();

    // Forgets everything (tests).
    static void Reset();
};

}  // namespace Quobix::Newsfeed
