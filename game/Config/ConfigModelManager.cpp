/*
 * Decides whether the versioned model comes from the network or from local copies, and runs that
 * load. Init compares the wanted version with the one in the player preferences: a difference
 * starts a download, a match starts a local load. Each route may fall back to the other once,
 * steered by a flag passed to the routine, so the load cannot go round in circles.
 * ProcessConfigModelData fills the shared tables directly, and Succeed or Fail then closes the
 * load and raises the event.
 */
#include "game/Config/ConfigModelManager.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/ConfigModelState.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/RemoteDocument.h"

namespace Quobix::Config {

using engine::Log;
using detail::M;

namespace {

constexpr size_t MODEL_BODY_CAP = 8u << 20;
constexpr size_t MODEL_EXPANDED_CAP = 32u << 20;
constexpr double REMOTE_TIMEOUT = 3;
constexpr double PACKAGE_TIMEOUT = 10;

// The cache is written before the version is stored: a stop between the two leaves the old number,
// so the next start downloads again. The version is stored whatever the source, so a later Init
// with the same version stays local. writeCache is false when the text came from the cache itself.
void Succeed(const std::string& source, const std::string& text, bool writeCache) {
    auto& s = M();
    // Only a document that processed is cached, and only then is its version stored.
    Log::Info("[ConfigModelManager.CacheConfigModelData] caching config model data with version " +
              std::to_string(s.version));
    if (writeCache) engine::Files::WriteText(ConfigUtils::GetCachedConfigModelFileUri(s.version), text);
    engine::PlayerPrefs::SetInt(ConfigModelManager::VersionPlayerPrefKey, s.version);
    s.initialised = true;
    s.report.source = source;
    s.report.error.clear();
    s.steps.Finish();
    s.onInit.Invoke();
}

// The stored version is not touched, so the next Init makes the same choice between network and
// local copies.
void Fail(const std::string& error) {
    auto& s = M();
    s.report.source = "none";
    s.report.error = error;
    s.steps.Finish();
    s.onError.Invoke(error);
}

engine::Routine LoadLocalConfigModel(bool downloadWhenMissing);

// The address is taken by value because a coroutine may outlive its caller's string across the
// suspension. thenLocal says what follows a failure: true tries the local copies, false ends the
// load.
engine::Routine InnerLoadRemoteConfigModel(std::string url, bool thenLocal) {
    auto& s = M();
    const std::string shown = RemoteDocument::Redact(url);
    s.report.url = shown;
    Log::Info("[ConfigModelManager.LoadRemoteConfigModel] loading remote config model from " + shown);
    std::string failure;
    // A refused address makes no request and is not counted, but takes the same failure path as a
    // failed download.
    if (!RemoteDocument::IsWebAddress(url)) {
        failure = "the config model address is not http(s): " + shown;
    } else {
        ++s.report.requests;
        auto result = std::make_shared<RemoteDocumentResult>();
        co_await RemoteDocument::Fetch(url, {REMOTE_TIMEOUT, MODEL_BODY_CAP, MODEL_EXPANDED_CAP, true}, result);
        if (result->ok && ConfigModelManager::ProcessConfigModelData(result->text)) {
            Succeed("remote", result->text, true);
            co_return;
        }
        failure = result->ok ? "error processing config model data" : result->error;
    }
    Log::Warning("[ConfigModelManager.LoadRemoteConfigModel] " + failure + " (" + shown + ")");
    if (!thenLocal) {
        Fail(failure);
        co_return;
    }
    Log::Warning("[ConfigModelManager.LoadRemoteConfigModel] falling back to local config model");
    // Passes false because a download has just failed; with true, the local load could start
    // another one.
    s.steps.Run([] { return LoadLocalConfigModel(false); });
}

// Tries the cache, then the shipped copy. downloadWhenMissing is true only when Init came here
// first: local, then one download, then failure.
engine::Routine LoadLocalConfigModel(bool downloadWhenMissing) {
    auto& s = M();
    const std::string cache = ConfigUtils::GetCachedConfigModelFileUri(s.version);
    if (engine::Files::Exists(cache)) {
        Log::Info("[ConfigModelManager.LoadLocalConfigModel] loading cached config model");
        auto text = engine::Files::ReadText(cache);
        if (text && !text->empty() && ConfigModelManager::ProcessConfigModelData(*text)) {
            Succeed("cache", *text, false);
            co_return;
        }
        Log::Warning("[ConfigModelManager.LoadLocalConfigModel] the cached config model does not process; "
                     "using the shipped copy");
    }
    Log::Info("[ConfigModelManager.LoadLocalConfigModel] loading local config model");
    const std::string shipped = ConfigUtils::GetStreamingAssetConfigModelFileUri(s.version);
    std::string text;
    // Doubles as the success flag: while it stays empty, text is ready to be processed.
    std::string error;
    if (shipped.find("://") != std::string::npos) {
        auto result = std::make_shared<RemoteDocumentResult>();
        co_await RemoteDocument::Fetch(shipped, {PACKAGE_TIMEOUT, MODEL_BODY_CAP, MODEL_EXPANDED_CAP, false}, result);
        if (result->ok) text = result->text;
        else error = result->error;
    } else if (auto read = engine::Files::ReadText(shipped)) {
        text = std::move(*read);
        if (text.empty()) error = "null or empty streaming assets config model data";
    } else {
        error = "missing streaming assets config model file";
    }
    if (error.empty()) {
        if (ConfigModelManager::ProcessConfigModelData(text)) {
            Succeed("shipped", text, true);
            co_return;
        }
        error = "error processing config model data";
    }
    Log::Error("[ConfigModelManager.LoadLocalConfigModel] " + error);
    if (downloadWhenMissing) {
        // The stored version matched, but no local copy of it is usable: one download.
        s.steps.Run([url = ConfigUtils::Format("{0}config_model_{1}.dat", s.remoteUri, std::to_string(s.version))] {
            return InnerLoadRemoteConfigModel(url, false);
        });
        co_return;
    }
    Fail(error);
}

}  // namespace

namespace detail {
// Outside the unnamed namespace, so the same state can be reached from other sources. It is never
// freed, which keeps references to the events and the report valid.
ModelState& M() {
    static auto* s = new ModelState();
    return *s;
}
}  // namespace detail

engine::Event<>& ConfigModelManager::OnInit() { return M().onInit; }
engine::Event<std::string>& ConfigModelManager::OnError() { return M().onError; }
const std::string& ConfigModelManager::RemoteConfigModelUri() { return M().remoteUri; }
int ConfigModelManager::Version() { return M().version; }
bool ConfigModelManager::Initialised() { return M().initialised; }
const ConfigModelManager::LoadReport& ConfigModelManager::Report() { return M().report; }

void ConfigModelManager::Init(const std::string& remoteConfigModelUri, int version) {
    auto& s = M();
    s.remoteUri = remoteConfigModelUri;
    s.report = {};
    // Set before the check, so the report shows a refused version while s.version keeps its
    // earlier value.
    s.report.version = version;
    if (version < 0) {
        // A version names a file; only a non-negative number may.
        Log::Error("[ConfigModelManager.LoadConfigModel] version " + std::to_string(version) + " is not valid");
        Fail("invalid config model version " + std::to_string(version));
        return;
    }
    s.version = version;
    engine::Files::MakeDirectories(ConfigUtils::ConfigCachePath());
    // With nothing stored this gives 0, so a first run asking for version 0 counts as a match; the
    // true passed below still allows a download if no local copy works.
    const int stored = engine::PlayerPrefs::GetInt(VersionPlayerPrefKey, 0);
    // Tests for equality, not for newer: with 7 stored, asking for 5 downloads 5, so a return to
    // an older version works too.
    if (stored == s.version) {
        Log::Info("[ConfigModelManager.LoadConfigModel] version " + std::to_string(s.version) +
                  " is equal to current one " + std::to_string(stored) + ", loading locally");
        s.steps.Run([] { return LoadLocalConfigModel(true); });
        return;
    }
    Log::Info("[ConfigModelManager.LoadConfigModel] version " + std::to_string(s.version) +
              " is different to current one " + std::to_string(stored) + ", loading remotely");
    // The pattern puts no separator after {0}, so the base address must end with its own: "base/"
    // and 7 give "base/config_model_7.dat".
    LoadRemoteConfigModel(ConfigUtils::Format("{0}config_model_{1}.dat", s.remoteUri, std::to_string(s.version)));
}

// Leaves the version alone, so a document loaded this way is cached and recorded under the version
// of the last accepted Init.
void ConfigModelManager::LoadRemoteConfigModel(const std::string& url) {
    M().steps.Run([url] { return InnerLoadRemoteConfigModel(url, true); });
}

void ConfigModelManager::Reset() {
    auto& s = M();
    s.steps.Reset();
    s.onInit.Clear();
    s.onError.Clear();
    s.remoteUri.clear();
    s.version = 0;
    s.initialised = false;
    // Release must get the model before the next line empties it, while its contents can still be
    // reached.
    detail::Release(s.model);
    s.model = {};
    // The stored version and the cached files survive a reset, so an Init with the same version
    // afterwards still loads locally first.
    s.report = {};
    s.extraTypes.clear();
}

}  // namespace Quobix::Config
