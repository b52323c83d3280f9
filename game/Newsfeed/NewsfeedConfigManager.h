#pragma once
// The news-feed configuration: a small document downloaded at start-up from a primary,
// then a fallback address, else read from the last good copy cached on the device. It
// switches the feed on or off, names the feed version and the feed file's address, and
// remembers the version it replaced so that the old version's files can go.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Newsfeed/NewsfeedAdminModel.h"
#include "game/Newsfeed/NewsfeedConfigModel.h"

namespace Quobix::Newsfeed {

class NewsfeedConfigManager {
public:
    static constexpr const char* VersionPlayerPrefKey = "newsfeed:version";
    // Caps of a download: the body and the expanded document.
    static constexpr size_t MaxDocumentBytes = 256u * 1024;

    // One of the two is raised once per load.
    static engine::Event<>& OnInit();
    static engine::Event<std::string>& OnError();

    static void Init();
    static void DisableNewsfeed();

    static bool Enabled();
    static int Version();
    static int DeleteVersion();
    static bool Initialised();
    static std::string NewsfeedFileURL();
    static const std::optional<NewsfeedAdminModel>& newsfeedModel();
    static const std::optional<NewsfeedConfigModel>& newsfeedConfigModel();
    static const std::vector<std::string>& pendingNewsfeedUris();

    // Where the document in force came from: primary, fallback, cache or none.
    static const std::string& Source();

    // Forgets everything (tests).
    static void Reset();
};

}  // namespace Quobix::Newsfeed
