/*
 * Loads the feed configuration by trying sources in turn and publishes the outcome through a
 * single shared State. Init reads the build settings and the stored version, builds the address
 * list and starts the first remote step; each failed step queues the next, ending with the cached
 * copy. A document that parses goes through Apply, which updates the state and the stored version
 * and then raises OnInit. OnError is raised only when the cached copy exists but cannot be used.
 * Two paths raise OnInit from inside Init, so listeners must be attached before Init is called.
 */
#include "game/Newsfeed/NewsfeedConfigManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/HostedSteps.h"
#include "game/Config/RemoteDocument.h"
#include "game/Newsfeed/NewsfeedUtils.h"

namespace Quobix::Newsfeed {

using engine::Log;
using Quobix::Config::RemoteDocument;
using Quobix::Config::RemoteDocumentResult;

namespace {

constexpr double REMOTE_TIMEOUT = 3;

struct State {
    engine::Event<> onInit;
    engine::Event<std::string> onError;
    std::optional<NewsfeedAdminModel> admin;
    std::optional<NewsfeedConfigModel> config;
    // The version in force, read from the preferences by Init and changed by Apply.
    int version = 0;
    // The version that Apply last replaced, or 0 when the version did not change since Init.
    int deleteVersion = 0;
    bool enabled = false;
    bool initialised = false;
    // Addresses in the order they are tried; position 0 is reported as "primary", a later one as
    // "fallback".
    std::vector<std::string> pending;
    std::string source = "none";
    Quobix::Config::HostedSteps steps{"NewsfeedConfigManager"};
};
State& S() {
    // Allocated once and never deleted, so the state stays valid while other static objects are
    // destroyed at exit.
    static auto* s = new State();
    return *s;
}

// The step queue is finished before listeners run, here and in RaiseError.
void RaiseInit() {
    S().steps.Finish();
    S().onInit.Invoke();
}

void RaiseError(const std::string& error) {
    State& s = S();
    s.initialised = false;
    s.enabled = false;
    s.source = "none";
    s.steps.Finish();
    s.onError.Invoke(error);
}

// The state is complete before RaiseInit, so a listener already sees the new values. With version
// 3 stored and a document saying 5, deleteVersion becomes 3, version becomes 5 and 5 is saved.
// With 3 in both, nothing is written and deleteVersion keeps the 0 that Init set.
void Apply(NewsfeedConfigModel model, const std::string& source) {
    State& s = S();
    s.initialised = true;
    s.enabled = model.Enabled;
    s.source = source;
    if (model.Version != s.version) {
        Log::Info("[NewsfeedConfigManager.ProcessNewsfeedConfig] newsfeed version changed " + std::to_string(s.version) +
                  " -> " + std::to_string(model.Version));
        s.deleteVersion = s.version;
        s.version = model.Version;
        engine::PlayerPrefs::SetInt(NewsfeedConfigManager::VersionPlayerPrefKey, s.version);
    }
    // Moved last, because the fields of the model are read above.
    s.config = std::move(model);
    RaiseInit();
}

std::optional<NewsfeedConfigModel> Parse(const std::string& text) {
    std::string why;
    auto model = NewsfeedConfigModel::Parse(text, why);
    if (!model) {
        Log::Error("[NewsfeedConfigManager.ProcessNewsfeedConfigData] there was an error trying to serialize JSON string:\n" +
                   text.substr(0, 4096) + "\n" + why);
        return std::nullopt;
    }
    Log::Info("[NewsfeedConfigManager.ProcessNewsfeedConfigData] " + model->ToString());
    return model;
}

// The last resort. No cached file, as on a first run offline, raises OnInit with initialised
// false; a file that is empty, unreadable or does not parse raises OnError instead. Listeners to
// OnInit therefore need to check Initialised as well.
engine::Routine LoadLocalNewsfeedConfig() {
    const std::string cache = NewsfeedUtils::CachedNewsfeedConfigFileUri();
    if (!engine::Files::Exists(cache)) {
        Log::Warning("[NewsfeedConfigManager.LoadLocalNewsfeedConfig] no cached newsfeed config file found");
        S().initialised = false;
        S().enabled = false;
        S().source = "none";
        RaiseInit();
        co_return;
    }
    Log::Info("[NewsfeedConfigManager.LoadLocalNewsfeedConfig] loading cached newsfeed config");
    auto text = engine::Files::ReadText(cache);
    if (!text || text->empty()) {
        Log::Error("[NewsfeedConfigManager.LoadLocalNewsfeedConfig] null or empty cache newsfeed config data");
        RaiseError("null or empty cache newsfeed config data");
        co_return;
    }
    auto model = Parse(*text);
    if (!model) {
        RaiseError("error processing newsfeed config data");
        co_return;
    }
    Apply(std::move(*model), "cache");
}

engine::Routine LoadRemoteNewsfeedConfig(size_t index) {
    State& s = S();
    // Copied, so the address does not depend on the pending list while the download is suspended.
    const std::string address = s.pending[index];
    const std::string shown = RemoteDocument::Redact(address);
    Log::Info("[NewsfeedConfigManager.LoadRemoteNewsfeedConfig] loading remote newsfeed config from " + shown);
    auto result = std::make_shared<RemoteDocumentResult>();
    co_await RemoteDocument::Fetch(address,
                                   {REMOTE_TIMEOUT, NewsfeedConfigManager::MaxDocumentBytes,
                                    NewsfeedConfigManager::MaxDocumentBytes, true},
                                   result);
    if (!result->ok) {
        if (result->error == "empty body")
            Log::Error("[NewsfeedConfigManager.LoadRemoteNewsfeedConfig] null or empty remote newsfeed config data");
        else
            Log::Warning("[NewsfeedConfigManager.LoadRemoteNewsfeedConfig] " + result->error + " (" + shown + ")");
    } else if (result->text.empty()) {
        Log::Error("[NewsfeedConfigManager.LoadRemoteNewsfeedConfig] null or empty remote newsfeed config data");
    } else if (auto model = Parse(result->text)) {
        // Cached only once it parses, so a bad download never replaces the last good copy.
        Log::Info("[NewsfeedConfigManager.CacheNewsfeedConfigData] caching newsfeed config data");
        if (!engine::Files::WriteText(NewsfeedUtils::CachedNewsfeedConfigFileUri(), result->text))
            Log::Warning("[NewsfeedConfigManager.CacheNewsfeedConfigData] cannot write the cache file");
        Apply(std::move(*model), index == 0 ? "primary" : "fallback");
        co_return;
    }
    // Reached when the download failed, was empty or did not parse. With two addresses, index 0
    // queues index 1, and index 1 queues the cached copy, since 1 + 1 is not below 2.
    if (index + 1 < s.pending.size()) {
        s.steps.Run([next = index + 1] { return LoadRemoteNewsfeedConfig(next); });
    } else {
        Log::Warning("[NewsfeedConfigManager.LoadRemoteNewsfeedConfig] falling back to local newsfeed config");
        s.steps.Run([] { return LoadLocalNewsfeedConfig(); });
    }
}

}  // namespace

engine::Event<>& NewsfeedConfigManager::OnInit() { return S().onInit; }
engine::Event<std::string>& NewsfeedConfigManager::OnError() { return S().onError; }
bool NewsfeedConfigManager::Enabled() { return S().enabled; }
int NewsfeedConfigManager::Version() { return S().version; }
int NewsfeedConfigManager::DeleteVersion() { return S().deleteVersion; }
bool NewsfeedConfigManager::Initialised() { return S().initialised; }
std::string NewsfeedConfigManager::NewsfeedFileURL() { return S().config ? S().config->FileURL : std::string(); }
const std::optional<NewsfeedAdminModel>& NewsfeedConfigManager::newsfeedModel() { return S().admin; }
const std::optional<NewsfeedConfigModel>& NewsfeedConfigManager::newsfeedConfigModel() { return S().config; }
const std::vector<std::string>& NewsfeedConfigManager::pendingNewsfeedUris() { return S().pending; }
const std::string& NewsfeedConfigManager::Source() { return S().source; }

void NewsfeedConfigManager::Init() {
    State& s = S();
    engine::Files::MakeDirectories(NewsfeedUtils::NewsfeedConfigCachePath());
    // A negative stored number is raised to 0, matching the range that the document parser
    // accepts.
    s.version = std::max(0, engine::PlayerPrefs::GetInt(VersionPlayerPrefKey, 0));
    s.deleteVersion = 0;
    s.source = "none";
    s.admin = NewsfeedUtils::LoadRuntimeNewsfeedModel();
    if (!s.admin) {
        Log::Error("[NewsfeedConfigManager.Init] missing or malformed NewsfeedAdminModel settings; the news feed is off");
        s.enabled = false;
        s.initialised = false;
        RaiseInit();
        return;
    }
    if (!s.admin->Enable) {
        Log::Info("[NewsfeedConfigManager.Init] Newsfeed system is disabled disabled in this build");
        s.enabled = false;
        // A build with the feed switched off counts as initialised but not enabled, while missing
        // settings above leave both false.
        s.initialised = true;
        RaiseInit();
        return;
    }
    const NewsfeedAdminModel& a = *s.admin;
    // Both templates get the same three values; the default fallback template simply has no {1},
    // so the region goes unused there.
    s.pending = {NewsfeedUtils::Format(a.NewsfeedUri, a.S3Bucket, a.S3BucketRegionEndPoint, a.S3BucketPath),
                 NewsfeedUtils::Format(a.NewsfeedFallbackUri, a.S3Bucket, a.S3BucketRegionEndPoint, a.S3BucketPath)};
    s.steps.Run([] { return LoadRemoteNewsfeedConfig(0); });
}

// Clears only the enabled flag, without raising an event. Version and document stay, and a later
// Apply sets the flag again from the document.
void NewsfeedConfigManager::DisableNewsfeed() {
    Log::Warning("[NewsfeedConfigManager.DisableNewsfeed] newsfeed force disable");
    S().enabled = false;
}

// Clears memory only: the stored version and the cached file remain, so the next Init picks that
// version up again. Listeners are dropped and must be attached anew.
void NewsfeedConfigManager::Reset() {
    State& s = S();
    s.steps.Reset();
    s.onInit.Clear();
    s.onError.Clear();
    s.admin.reset();
    s.config.reset();
    s.version = 0;
    s.deleteVersion = 0;
    s.enabled = false;
    s.initialised = false;
    s.pending.clear();
    s.source = "none";
}

}  // namespace Quobix::Newsfeed
