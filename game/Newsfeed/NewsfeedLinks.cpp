/*
 * Connects the two static news managers to the rest of the game through interface objects and
 * report callbacks. Link installs one adapter per manager in the late links and registers three
 * functions that build report fields. The adapters and the report functions keep no state of their
 * own and read the managers at the moment they are called.
 */
#include "game/Newsfeed/NewsfeedLinks.h"

#include <nlohmann/json.hpp>

#include "game/Config/LiveOps.h"
#include "game/Newsfeed/NewsfeedConfigManager.h"
#include "game/Newsfeed/NewsfeedManager.h"
#include "game/foundation/Links.h"

namespace Quobix::Newsfeed::NewsfeedLinks {
namespace {

// Gives the manager's static functions the virtual interface that callers of the link expect; each
// call is passed straight on.
struct ConfigLink : Links::INewsfeedConfigManager {
    engine::Event<>& OnInit() override { return NewsfeedConfigManager::OnInit(); }
    engine::Event<std::string>& OnError() override { return NewsfeedConfigManager::OnError(); }
    void Init() override { NewsfeedConfigManager::Init(); }
    bool Enabled() override { return NewsfeedConfigManager::Enabled(); }
    int Version() override { return NewsfeedConfigManager::Version(); }
    void DisableNewsfeed() override { NewsfeedConfigManager::DisableNewsfeed(); }
};

struct FeedLink : Links::INewsfeedManager {
    engine::Event<>& OnInit() override { return NewsfeedManager::OnInit(); }
    engine::Event<std::string>& OnError() override { return NewsfeedManager::OnError(); }
    engine::Event<ActionType, std::string>& OnAction() override { return NewsfeedManager::OnAction(); }
    void Init() override { NewsfeedManager::Init(); }
    bool Initialised() override { return NewsfeedManager::Initialised(); }
    int NewsCount() override { return static_cast<int>(NewsfeedManager::News().size()); }
};

using J = nlohmann::ordered_json;

J ConfigReport() {
    // A braced list of pairs that each start with a string becomes a JSON object, not an array.
    return {{"source", NewsfeedConfigManager::Source()},
            {"version", NewsfeedConfigManager::Version()},
            {"enabled", NewsfeedConfigManager::Enabled()},
            {"deletedVersion", NewsfeedConfigManager::DeleteVersion()}};
}

J FeedReport() {
    J items = J::array();
    for (const NewsModel& n : NewsfeedManager::News()) items.push_back(n.Id);
    return {{"version", NewsfeedManager::Version()},
            {"source", NewsfeedManager::Source()},
            {"items", items},
            {"unread", NewsfeedManager::RoosterNewsCount()}};
}

J ActionsReport() {
    J out = J::array();
    for (const auto& a : NewsfeedManager::Actions())
        out.push_back({{"id", a.id}, {"resource", a.resource}, {"result", a.result}});
    return out;
}

}  // namespace

void Link() {
    // Static because the lambdas below hand out these addresses long after Link has returned;
    // plain locals would leave dangling pointers.
    static ConfigLink config;
    static FeedLink feed;
    Links::NewsfeedConfigManager.Set([] { return &config; });
    Links::NewsfeedManager.Set([] { return &feed; });
    Quobix::Config::LiveOps::AddReportField("newsfeedConfig", ConfigReport);
    Quobix::Config::LiveOps::AddReportField("newsfeed", FeedReport);
    Quobix::Config::LiveOps::AddReportField("newsActions", ActionsReport);
}

// The links and report fields stay registered, so the adapters go on working against the emptied
// managers.
void ResetAll() {
    NewsfeedConfigManager::Reset();
    NewsfeedManager::Reset();
}

}  // namespace Quobix::Newsfeed::NewsfeedLinks
