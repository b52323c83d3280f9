/*
 * Loads one version of the feed and serves it from a single shared state. Init fixes the version,
 * then reads the cached file if there is one and downloads otherwise; a cached copy that is
 * unreadable, empty or malformed also leads to the download. Both routes pass the text through
 * ProcessNewsfeedData, which fills the model, the sorted items and the unread count, and a
 * downloaded text is cached after that. A load ends in OnInit, on failure too, or in OnError when
 * the downloaded body is empty. Init has to come first, because the cache paths depend on the
 * version it stores.
 */
#include "game/Newsfeed/NewsfeedManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Browser.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Language.h"
#include "game/Config/HostedSteps.h"
#include "game/Config/RemoteDocument.h"
#include "game/Newsfeed/NewsfeedConfigManager.h"
#include "game/Newsfeed/NewsfeedUtils.h"
#include "game/foundation/KitCalls.h"

namespace Quobix::Newsfeed {

using engine::Log;
using Quobix::Config::RemoteDocument;
using Quobix::Config::RemoteDocumentResult;

namespace {

constexpr double REMOTE_TIMEOUT = 3;

// The items in news are filtered copies, so they do not point into model. The unread count is kept
// in rooster, and source stays "none" unless a feed was processed. The actions list grows until
// Reset.
struct State {
    engine::Event<> onInit;
    engine::Event<std::string> onError;
    engine::Event<ActionType, std::string> onAction;
    engine::Event<int> onRooterChange;
    std::optional<NewsfeedModel> model;
    std::vector<NewsModel> news;
    int version = 0;
    bool initialised = false;
    int rooster = 0;
    std::string source = "none";
    std::vector<NewsfeedManager::ActionRecord> actions;
    Quobix::Config::HostedSteps steps{"NewsfeedManager"};
};
// The state is created on first use and never destroyed, so the references handed out by the
// accessors stay valid while other statics are torn down at exit.
State& S() {
    static auto* s = new State();
    return *s;
}

// Ends a load. The flags are set before OnInit fires, so listeners read the final result; since it
// fires for a disabled or failed feed as well, they have to check Initialised().
void Finish(bool initialised, const std::string& source) {
    State& s = S();
    s.initialised = initialised;
    s.source = initialised ? source : "none";
    s.steps.Finish();
    s.onInit.Invoke();
}

// Adds to the existing count instead of starting over, so the caller must zero it first. With five
// active items of which two have a read key, a count of 0 becomes 3. The event fires even when the
// result is 0.
void SetRooster() {
    State& s = S();
    for (const NewsModel& n : s.news)
        if (!engine::PlayerPrefs::HasKey(NewsfeedManager::ReadPlayerPrefKey(n.Id))) ++s.rooster;
    s.onRooterChange.Invoke(s.rooster);
}

// Turns feed text into the shared state and returns false if it does not parse. On failure the
// earlier model, items and count are left untouched.
bool ProcessNewsfeedData(const std::string& text) {
    State& s = S();
    std::string why;
    auto model = NewsfeedModel::Parse(text, why);
    if (!model) {
        // A cached file that fails to parse would fail again at the next start, so it is removed
        // here and the next load has to download.
        const std::string cache = NewsfeedUtils::GetCachedNewsfeedFileUri(s.version);
        if (engine::Files::Exists(cache)) engine::Files::Delete(cache);
        Log::Error("[NewsfeedManager.ProcessNewsfeedConfigData] there was an error trying to serialize JSON string:\n" +
                   text.substr(0, 4096) + "\n" + why);
        return false;
    }
    Log::Info("newsfeed deserailisation was ok: " + model->ToString());
    // The items are taken from the model before it is moved into the state below; after the move
    // the local must not be read.
    s.news = NewsfeedManager::SortedActive(model->News);
    size_t pinned = 0;
    for (const NewsModel& n : s.news) pinned += n.Pinned ? 1 : 0;
    Log::Info("newsPinned: " + std::to_string(pinned) + ", newsNotPinned: " + std::to_string(s.news.size() - pinned) +
              ", newsSortedList: " + std::to_string(s.news.size()) + ", news: " + std::to_string(s.news.size()));
    s.model = std::move(model);
    // SetRooster accumulates, so without this reset a second feed would add its unread items to
    // those of the first.
    s.rooster = 0;
    SetRooster();
    return true;
}

// Every whole-number version folder but the current one goes; nothing outside the root.
void DeleteOtherVersions() {
    State& s = S();
    const std::string root = NewsfeedUtils::NewsfeedConfigCachePath();
    std::error_code ec;
    std::vector<std::string> old;
    // With the error code overload, a root that cannot be opened gives an empty loop instead of an
    // exception. Names are collected first and deleted afterwards, so the folder does not change
    // while it is being walked.
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        // Ten digits are enough for the largest 32-bit int, 2147483647. A folder "12" passes,
        // while the file newsfeed.json in the same root is skipped.
        if (name.empty() || name.size() > 10 || !entry.is_directory(ec) ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // Compared as text, so with version 7 the folder "7" stays and "007" counts as another
        // version.
        if (name == std::to_string(s.version)) continue;
        old.push_back(name);
    }
    for (const std::string& name : old) {
        Log::Info("[NewsfeedManager.CacheNewsfeedData] deleting the cache of newsfeed version " + name);
        if (!engine::Files::DeleteRecursive(root + name, root))
            Log::Warning("[NewsfeedManager.CacheNewsfeedData] cannot delete " + root + name);
    }
}

// Stores a feed that has already been processed. The order matters: the new file is written before
// the folders of other versions are removed.
void CacheNewsfeedData(const std::string& text) {
    State& s = S();
    const std::string path = NewsfeedUtils::GetCachedNewsfeedFileUri(s.version);
    Log::Info("[NewsfeedManager.CacheNewsfeedData] caching newsfeed " + std::to_string(s.version) + " data");
    Log::Info("cahced file: " + path);
    engine::Files::MakeDirectories(NewsfeedUtils::GetCacheNewsfeedStaticPath(s.version));
    // A failed write returns before the cleanup, so the other versions' folders are kept. The load
    // itself still succeeds, since the feed is already in memory.
    if (!engine::Files::WriteText(path, text)) {
        Log::Warning("[NewsfeedManager.CacheNewsfeedData] cannot write " + path);
        return;
    }
    DeleteOtherVersions();
}

// Downloads, processes and caches the feed. The result object is shared with the fetch and read
// once the wait is over; only the redacted form of the address goes into the log.
engine::Routine LoadRemoteNewsfeed() {
    State& s = S();
    const std::string address = NewsfeedConfigManager::NewsfeedFileURL();
    const std::string shown = RemoteDocument::Redact(address);
    Log::Info("[NewsfeedManager.LoadRemoteNewsfeed] loading remote newsfeed from " + shown);
    auto result = std::make_shared<RemoteDocumentResult>();
    co_await RemoteDocument::Fetch(address, {REMOTE_TIMEOUT, NewsfeedManager::MaxFeedBytes, NewsfeedManager::MaxFeedBytes, true},
                                   result);
    // The "empty body" error is let through here so that the next branch can report it through
    // OnError. Other fetch errors end the load with OnInit and Initialised() false.
    if (!result->ok && result->error != "empty body") {
        Log::Warning("[NewsfeedManager.LoadRemoteNewsfeed] " + result->error + " (" + shown + ")");
        Finish(false, "none");
        co_return;
    }
    // Does by hand what Finish does, except that OnError fires in place of OnInit. A listener that
    // waits only for OnInit hears nothing in this case.
    if (!result->ok || result->text.empty()) {
        Log::Error("[NewsfeedManager.LoadRemoteNewsfeed] null or empty remote newsfeed");
        s.initialised = false;
        s.source = "none";
        s.steps.Finish();
        s.onError.Invoke("null or empty remote newsfeed");
        co_return;
    }
    // Written only once it processes, so the cache never holds a feed that fails.
    const bool ok = ProcessNewsfeedData(result->text);
    if (ok) CacheNewsfeedData(result->text);
    // When processing failed, ok is false and Finish turns "download" into "none".
    Finish(ok, "download");
}

// Tries the cached file of the current version. Success finishes the load here; the other three
// outcomes (no text, empty text, text that does not process) fall through to the download at the
// end.
engine::Routine LoadLocalNewsfeed() {
    State& s = S();
    const std::string path = NewsfeedUtils::GetCachedNewsfeedFileUri(s.version);
    const std::string v = std::to_string(s.version);
    Log::Info("[NewsfeedManager.LoadLocalNewsfeed] loading newsfeed version " + v + " from local file " + path);
    auto text = engine::Files::ReadText(path);
    if (!text) {
        Log::Info("[NewsfeedManager.LoadLocalNewsfeed] Cached file for newsfeed version " + v +
                  " does not exist, trying to download");
    } else if (text->empty()) {
        Log::Info("[NewsfeedManager.LoadLocalNewsfeed] Cached file for newsfeed version " + v +
                  " is empty, trying to download");
    } else if (ProcessNewsfeedData(*text)) {
        Finish(true, "cache");
        co_return;
    } else {
        // The bad copy is gone (processing deleted it); the feed comes again this run.
        Log::Warning("[NewsfeedManager.LoadLocalNewsfeed] Cached file for newsfeed version " + v +
                     " does not process, trying to download");
    }
    // Finish has not been called on this path, so the download step is the one that ends the load
    // and raises the event.
    s.steps.Run([] { return LoadRemoteNewsfeed(); });
}

void RecordAction(const NewsModel& n, const std::string& result) { S().actions.push_back({n.Id, n.Resource, result}); }

// Sends the error event and records the action under the given result, which lets the caller tell
// "refused" from "error".
void ActionError(const NewsModel& n, const std::string& error, const std::string& record) {
    KitCalls::Properties p = KitCalls::Properties::object();
    p["id"] = n.Id;
    p["error"] = error;
    KitCalls::CustomEvent("newsfeed_action_error", p);
    RecordAction(n, record);
}

bool StartsWithWebScheme(const std::string& s) {
    std::string head;
    // The cast to unsigned char is needed because std::tolower has undefined behaviour for
    // negative values, which a plain char can hold for non-ASCII bytes.
    for (char c : s.substr(0, 8)) head.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

engine::Event<>& NewsfeedManager::OnInit() { return S().onInit; }
engine::Event<std::string>& NewsfeedManager::OnError() { return S().onError; }
engine::Event<ActionType, std::string>& NewsfeedManager::OnAction() { return S().onAction; }
engine::Event<int>& NewsfeedManager::OnRooterChange() { return S().onRooterChange; }
bool NewsfeedManager::Initialised() { return S().initialised; }
int NewsfeedManager::Version() { return S().version; }
// This refers to the live list, which the next processed feed or Reset replaces; a caller that
// keeps items for longer should copy them, as the popup does.
const std::vector<NewsModel>& NewsfeedManager::News() { return S().news; }
int NewsfeedManager::RoosterNewsCount() { return S().rooster; }
// Empty until a feed has been processed.
std::string NewsfeedManager::S3BaseUri() { return S().model ? S().model->S3BaseUri : std::string(); }
std::string NewsfeedManager::GetVersionedStaticCachePath() {
    return NewsfeedUtils::GetCacheNewsfeedStaticPath(S().version);
}
const std::string& NewsfeedManager::Source() { return S().source; }
const std::vector<NewsfeedManager::ActionRecord>& NewsfeedManager::Actions() { return S().actions; }

// Starts the load. The version is stored first because the paths below are built from it, and the
// folders are created even when the feed is disabled. A disabled feed still raises OnInit, with
// Initialised() false.
void NewsfeedManager::Init() {
    State& s = S();
    s.version = NewsfeedConfigManager::Version();
    engine::Files::MakeDirectories(NewsfeedUtils::GetCacheNewsfeedPath(s.version));
    engine::Files::MakeDirectories(NewsfeedUtils::GetCacheNewsfeedStaticPath(s.version));
    if (!NewsfeedConfigManager::Enabled()) {
        Finish(false, "none");
        return;
    }
    if (engine::Files::Exists(NewsfeedUtils::GetCachedNewsfeedFileUri(s.version)))
        s.steps.Run([] { return LoadLocalNewsfeed(); });
    else
        s.steps.Run([] { return LoadRemoteNewsfeed(); });
}

// Splits the active items into two groups, sorts each and joins them. A pinned item from day 1
// with others from days 5 and 9 gives the order 1, 9, 5: pinning outranks the date.
std::vector<NewsModel> NewsfeedManager::SortedActive(const std::vector<NewsModel>& feed) {
    std::vector<NewsModel> pinned, others;
    for (const NewsModel& n : feed)
        if (n.IsActive()) (n.Pinned ? pinned : others).push_back(n);
    // The comparison is strict, as std::stable_sort requires, and items with equal start dates
    // keep the order they have in the feed.
    auto newestFirst = [](const NewsModel& a, const NewsModel& b) { return a.GetStartDate() > b.GetStartDate(); };
    std::stable_sort(pinned.begin(), pinned.end(), newestFirst);
    std::stable_sort(others.begin(), others.end(), newestFirst);
    pinned.insert(pinned.end(), others.begin(), others.end());
    return pinned;
}

// The match is exact and case-sensitive, so "french" gives "En". English has no entry of its own
// and relies on the fallback.
std::string NewsfeedManager::LanguageSuffix(const std::string& language) {
    static const std::pair<const char*, const char*> MAP[] = {
        {"French", "Fr"},     {"German", "De"},  {"Italian", "It"},  {"Japanese", "Ja"},
        {"Korean", "Ko"},     {"Portuguese", "Pt"}, {"Russian", "Ru"}, {"Spanish", "Es"},
        {"Turkish", "Tr"},    {"ChineseSimplified", "Zhsi"}, {"ChineseTraditional", "Zhtr"}};
    for (auto& [name, suffix] : MAP)
        if (language == name) return suffix;
    return "En";
}

// An item without a title in the system language shows its English one; if that is empty too, the
// result is empty.
std::string NewsfeedManager::GetNewsTitle(const NewsModel& newsData) {
    const std::string& t = newsData.Title(LanguageSuffix(engine::Languages::System()));
    return t.empty() ? newsData.Title("En") : t;
}

std::string NewsfeedManager::GetNewsContent(const NewsModel& newsData) {
    const std::string& t = newsData.Content(LanguageSuffix(engine::Languages::System()));
    return t.empty() ? newsData.Content("En") : t;
}

// Runs the resource of an item. A text containing "://" is treated as an address; otherwise it
// must be "cta:value" or "dls:value", which goes to the OnAction listeners. An empty resource does
// nothing and leaves no record.
void NewsfeedManager::RunAction(const NewsModel& newsData) {
    const std::string& resource = newsData.Resource;
    if (resource.empty()) return;
    static const std::string BAD_FORMAT =
        "[NewsPopupView.RunAction] bad formed string for resource, it should be https://www.example.com or "
        "cta:stringCTA for CTA or dls:stringDLS for DLS and I got: ";
    if (resource.find("://") != std::string::npos) {
        // Only web pages open; any other scheme (file, intent, custom, "cta:x://y") is refused.
        if (!StartsWithWebScheme(resource) || !engine::Browser::IsAllowed(resource)) {
            Log::Error("[NewsPopupView.RunAction] refused to open the resource " + resource +
                       " (only http and https addresses open)");
            ActionError(newsData, "Refused address: " + resource, "refused");
            return;
        }
        KitCalls::Properties p = KitCalls::Properties::object();
        p["id"] = newsData.Id;
        p["url"] = resource;
        KitCalls::CustomEvent("newsfeed_action_open_url", p);
        // The event above is sent before the browser is asked, so it counts attempts; the record
        // tells whether the page was opened.
        RecordAction(newsData, engine::Browser::OpenURL(resource) ? "opened" : "refused");
        return;
    }
    // Splits at each colon and keeps empty pieces. "cta:shop" gives "cta" and "shop", "shop" gives
    // one piece, and "cta:a:b" gives three.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t colon = resource.find(':', start);
        parts.push_back(resource.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Exactly one colon is accepted, so a value cannot contain a colon itself. "cta:" does pass,
    // with an empty value.
    if (parts.size() != 2) {
        ActionError(newsData, "Bad formed action string: " + resource, "error");
        Log::Error(BAD_FORMAT + resource);
        return;
    }
    KitCalls::Properties p = KitCalls::Properties::object();
    p["id"] = newsData.Id;
    if (parts[0] == "cta") {
        p["cta"] = parts[1];
        KitCalls::CustomEvent("newsfeed_action_cta", p);
        RecordAction(newsData, "cta");
        // Listeners run last, so the action is already in Actions() when they are called.
        S().onAction.Invoke(ActionType::CTA, parts[1]);
    } else if (parts[0] == "dls") {
        p["dls"] = parts[1];
        KitCalls::CustomEvent("newsfeed_action_dls", p);
        RecordAction(newsData, "dls");
        S().onAction.Invoke(ActionType::DLS, parts[1]);
    } else {
        ActionError(newsData, "Unknown type: " + parts[0] + " action: " + parts[1], "error");
        Log::Error(BAD_FORMAT + resource);
    }
}

// Lowers the unread count by one and tells the listeners. It does not know which item was read, so
// the caller must call it once per newly read item, as OpenNews does by checking the read key
// first.
void NewsfeedManager::ConsumeRooster() {
    State& s = S();
    // Keeps the count from going below zero, and sends no event when nothing changes.
    if (s.rooster == 0) return;
    --s.rooster;
    s.onRooterChange.Invoke(s.rooster);
}

// Subscribers are dropped along with the data, so they have to subscribe again before the next
// Init. The read flags in PlayerPrefs are not touched.
void NewsfeedManager::Reset() {
    State& s = S();
    s.steps.Reset();
    s.onInit.Clear();
    s.onError.Clear();
    s.onAction.Clear();
    s.onRooterChange.Clear();
    s.model.reset();
    s.news.clear();
    s.version = 0;
    s.initialised = false;
    s.rooster = 0;
    s.source = "none";
    s.actions.clear();
}

}  // namespace Quobix::Newsfeed
