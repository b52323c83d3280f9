/*
 * Loads the flat configuration through a chain of asynchronous steps and answers typed lookups
 * from the result. Init builds the two addresses and starts LoadRemoteConfig, which moves to the
 * next address on failure and then to LoadLocalConfig. Text from any source passes through
 * ProcessConfigData, and the chain ends in Succeed or Fail, which fill the report and raise an
 * event. The steps and the getters share one State, so values can be read once OnInit has been
 * raised. Listeners must be attached before Init, because it can fail before it returns.
 */
#include "game/Config/ConfigManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/Config/ConfigUtils.h"
#include "game/Config/HostedSteps.h"
#include "game/Config/JsonText.h"
#include "game/Config/Reflection/Reflection.h"
#include "game/Config/RemoteDocument.h"

namespace Quobix::Config {

using engine::Log;
using Reflection::ValueType;

namespace {

constexpr size_t FLAT_BODY_CAP = 1u << 20;
constexpr size_t FLAT_EXPANDED_CAP = 4u << 20;
constexpr double REMOTE_TIMEOUT = 3;
// The shipped copy gets a longer limit than a remote address, as no further source follows it.
constexpr double PACKAGE_TIMEOUT = 10;

struct State {
    engine::Event<> onInit;
    engine::Event<std::string> onError;
    int version = 0;
    bool initialised = false;
    std::optional<ConfigAdminModel> admin;
    std::vector<std::pair<std::string, Reflection::Value>> configMap;
    std::vector<std::string> pendingConfigUris;
    ConfigManager::LoadReport report;
    HostedSteps steps{"ConfigManager"};
};
// Created on first use and never freed, so the events and report handed out by reference stay
// valid until the process ends.
State& S() {
    static auto* s = new State();
    return *s;
}

// Linear search giving the first match, or null. The pointer leads into the vector, so adding an
// entry or replacing the map invalidates it.
Reflection::Value* Find(const std::string& key) {
    for (auto& [k, v] : S().configMap)
        if (k == key) return &v;
    return nullptr;
}

// The map, the flag and the report are set and the steps finished before the event is raised, so a
// listener can already read the new values.
void Succeed(std::vector<std::pair<std::string, Reflection::Value>> map, const std::string& source) {
    State& s = S();
    s.configMap = std::move(map);
    s.initialised = true;
    s.report.source = source;
    s.report.error.clear();
    s.steps.Finish();
    s.onInit.Invoke();
}

// Leaves configMap and initialised as they were, so values from an earlier successful load stay
// readable.
void Fail(const std::string& error) {
    State& s = S();
    s.report.source = "none";
    s.report.error = error;
    s.steps.Finish();
    s.onError.Invoke(error);
}

engine::Routine LoadLocalConfig();

// Tries one address and records the attempt. With two addresses, a failure at index 0 runs index
// 1, and a failure there (1 + 1 is not below 2) goes to the local copies. The fetch gets the full
// address; the log lines and attempts show the redacted one.
engine::Routine LoadRemoteConfig(size_t index) {
    State& s = S();
    const std::string address = s.pendingConfigUris[index];
    const std::string shown = RemoteDocument::Redact(address);
    Log::Info("[ConfigManager.LoadRemoteConfig] loading remote config from " + shown);
    // Shared ownership keeps the result alive across the suspension for both this routine and the
    // fetch.
    auto result = std::make_shared<RemoteDocumentResult>();
    co_await RemoteDocument::Fetch(address, {REMOTE_TIMEOUT, FLAT_BODY_CAP, FLAT_EXPANDED_CAP, true}, result);
    std::string outcome;
    if (!result->ok) {
        outcome = result->error;
        Log::Warning("[ConfigManager.LoadRemoteConfig] " + result->error + " (" + shown + ")");
    } else {
        std::vector<std::pair<std::string, Reflection::Value>> map;
        if (ConfigManager::ProcessConfigData(result->text, map)) {
            s.report.attempts.push_back({shown, "ok"});
            // Cached only once it has processed, so a bad download never replaces a good copy.
            Log::Info("[ConfigManager.CacheConfigData] caching config data");
            // The raw text is stored, not the parsed pairs, so a cached copy later passes through
            // the same ProcessConfigData.
            engine::Files::WriteText(ConfigUtils::GetCachedConfigFileUri(s.version), result->text);
            Succeed(std::move(map), index == 0 ? "primary" : "fallback");
            co_return;
        }
        outcome = "error processing config data";
        Log::Warning("[ConfigManager.LoadRemoteConfig] error processing config data (" + shown + ")");
    }
    s.report.attempts.push_back({shown, outcome});
    if (index + 1 < s.pendingConfigUris.size()) {
        // The lambda is not a coroutine itself: it copies next into the routine's own parameter,
        // so the routine does not depend on the capture staying alive.
        s.steps.Run([next = index + 1] { return LoadRemoteConfig(next); });
    } else {
        Log::Warning("[ConfigManager.LoadRemoteConfig] falling back to local config");
        s.steps.Run([] { return LoadLocalConfig(); });
    }
}

// Prefers the cached copy; one that is unreadable, empty or does not process only leads on to the
// shipped copy. A failure of the shipped copy ends the load with OnError.
engine::Routine LoadLocalConfig() {
    State& s = S();
    const std::string cache = ConfigUtils::GetCachedConfigFileUri(s.version);
    if (engine::Files::Exists(cache)) {
        Log::Info("[ConfigManager.LoadLocalConfig] loading cached config");
        auto text = engine::Files::ReadText(cache);
        std::vector<std::pair<std::string, Reflection::Value>> map;
        if (text && !text->empty() && ConfigManager::ProcessConfigData(*text, map)) {
            Succeed(std::move(map), "cache");
            co_return;
        }
        Log::Warning("[ConfigManager.LoadLocalConfig] the cached config does not process; using the shipped copy");
    }
    Log::Info("[ConfigManager.LoadLocalConfig] loading local config");
    const std::string shipped = ConfigUtils::GetStreamingAssetConfigFileUri(s.version);
    std::string text;
    // A location with a scheme cannot be opened as a plain file, so it goes through the fetcher;
    // otherwise it is read from disk.
    if (shipped.find("://") != std::string::npos) {
        auto result = std::make_shared<RemoteDocumentResult>();
        co_await RemoteDocument::Fetch(shipped, {PACKAGE_TIMEOUT, FLAT_BODY_CAP, FLAT_EXPANDED_CAP, false}, result);
        if (!result->ok) {
            Log::Error("[ConfigManager.LoadLocalConfig] " + result->error);
            Fail(result->error);
            co_return;
        }
        text = result->text;
    } else {
        auto read = engine::Files::ReadText(shipped);
        if (!read) {
            Log::Error("[ConfigManager.LoadLocalConfig] missing streaming assets config file");
            Fail("missing streaming assets config file");
            co_return;
        }
        text = std::move(*read);
    }
    if (text.empty()) {
        Log::Error("[ConfigManager.LoadLocalConfig] null or empty streaming assets config data");
        Fail("null or empty streaming assets config data");
        co_return;
    }
    std::vector<std::pair<std::string, Reflection::Value>> map;
    if (!ConfigManager::ProcessConfigData(text, map)) {
        Fail("error processing config data");
        co_return;
    }
    Log::Info("[ConfigManager.CacheConfigData] caching config data");
    // Lets a later local load of this version start from the cache. Text that came from the cache
    // is not written back.
    engine::Files::WriteText(cache, text);
    Succeed(std::move(map), "shipped");
}

}  // namespace

engine::Event<>& ConfigManager::OnInit() { return S().onInit; }
engine::Event<std::string>& ConfigManager::OnError() { return S().onError; }
int ConfigManager::Version() { return S().version; }
bool ConfigManager::Initialised() { return S().initialised; }
const std::optional<ConfigAdminModel>& ConfigManager::adminModel() { return S().admin; }
const ConfigManager::LoadReport& ConfigManager::Report() { return S().report; }

void ConfigManager::Init() {
    State& s = S();
    // Cleared first, so a failure below is not reported with attempts from an earlier load.
    s.report = {};
    engine::Files::MakeDirectories(ConfigUtils::ConfigCachePath());
    s.admin = ConfigUtils::LoadRuntimeConfigModel();
    if (!s.admin) {
        Fail("missing or malformed ConfigAdminModel settings");
        return;
    }
    const ConfigProfile* profile = s.admin->Profile();
    if (!profile) {
        Fail("ConfigAdminModel has no profile at index " + std::to_string(s.admin->ProfileIndex));
        return;
    }
    // Version 0 is accepted. The check comes before s.version is set, so a refused number never
    // reaches the addresses or file names.
    if (s.admin->ConfigVersion < 0) {
        Fail("ConfigAdminModel names a negative config version");
        return;
    }
    s.version = s.admin->ConfigVersion;
    const std::string v = std::to_string(s.version);
    s.pendingConfigUris = {ConfigUtils::Format(s.admin->ConfigUri, profile->S3Bucket, v),
                           ConfigUtils::Format(s.admin->ConfigFallbackUri, profile->S3Bucket, v)};
    s.steps.Run([] { return LoadRemoteConfig(0); });
}

// Fails only on the document's shape; a bad item is left out and the rest still load. With items a
// = 1, b = null and c = 2, and a structure naming only a and b, b is skipped silently, c with a
// warning, and a is kept if its value suits its type. An empty items object therefore succeeds
// with no pairs.
bool ConfigManager::ProcessConfigData(const std::string& text, std::vector<std::pair<std::string, Value>>& out) {
    out.clear();
    // The ordered variant keeps document order, and the last argument turns parse exceptions off,
    // so malformed text comes back as discarded.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    auto structure = doc.find("structure");
    auto items = doc.find("items");
    if (structure == doc.end() || items == doc.end() || !structure->is_object() || !items->is_object()) {
        Log::Error("[ConfigManager.ProcessConfigData] wrong config data format");
        return false;
    }
    for (auto& [key, item] : items->items()) {
        if (item.is_null()) continue;
        auto type = structure->find(key);
        if (type == structure->end()) {
            Log::Warning("[ConfigManager.ProcessConfigData] config property " + key + " type is missing");
            continue;
        }
        // A type that is not text is passed on as an empty name, which avoids the exception get
        // would throw.
        std::string typeName = type->is_string() ? type->get<std::string>() : "";
        bool valid = true;
        Value v = ConfigUtils::GetConfigTypedValue(typeName, JsonText::TextForm(item), valid);
        if (!valid) continue;
        // Keeps keys unique in out, as Find relies on: a repeated key holds its first position and
        // takes the later value.
        bool replaced = false;
        for (auto& [k, existing] : out)
            if (k == key) {
                existing = v;
                replaced = true;
            }
        if (!replaced) out.emplace_back(key, std::move(v));
    }
    return true;
}

bool ConfigManager::HasConfigProperty(const std::string& propertyName) { return Find(propertyName) != nullptr; }

std::optional<Reflection::Value> ConfigManager::GetConfigProperty(const std::string& propertyName) {
    if (Value* v = Find(propertyName)) return *v;
    Log::Error("[ConfigManager.GetConfigProperty] missing config property " + propertyName);
    return std::nullopt;
}

namespace {
// T must be the alternative that belongs to the given ValueType, or std::get throws. A missing key
// is logged as an error even though a default is returned, so test optional keys with
// HasConfigProperty first.
template <class T>
T Typed(const std::string& key, ValueType type, T defaultValue) {
    auto v = ConfigManager::GetConfigProperty(key);
    if (!v) return defaultValue;
    auto c = Reflection::Reflection::Convert(*v, type);
    if (!c) {
        Log::Error("[ConfigManager.GetConfigProperty] config property " + key + " is not of type " +
                   Reflection::ValueTypeName(type));
        return defaultValue;
    }
    return std::get<T>(*c);
}
}  // namespace

int ConfigManager::GetConfigPropertyInt(const std::string& key, int d) { return Typed<int>(key, ValueType::Int, d); }
float ConfigManager::GetConfigPropertyFloat(const std::string& key, float d) {
    return Typed<float>(key, ValueType::Float, d);
}
bool ConfigManager::GetConfigPropertyBool(const std::string& key, bool d) { return Typed<bool>(key, ValueType::Bool, d); }
std::string ConfigManager::GetConfigPropertyString(const std::string& key, const std::string& d) {
    return Typed<std::string>(key, ValueType::String, d);
}

// Stores the value as given, so the property's type can change. The change lives in memory only
// and is lost when the next successful load replaces the map.
void ConfigManager::SetConfigProperty(const std::string& propertyName, const Value& propertyValue) {
    if (Value* v = Find(propertyName)) *v = propertyValue;
    else S().configMap.emplace_back(propertyName, propertyValue);
}

void ConfigManager::LogConfig() {
    Log::Warning("Config");
    for (auto& [k, v] : S().configMap) Log::Warning(k + ": " + Reflection::Reflection::ToText(v));
}

// Listeners are dropped too and must be attached again before the next Init. Cached files on disk
// are left alone.
void ConfigManager::Reset() {
    State& s = S();
    s.steps.Reset();
    s.onInit.Clear();
    s.onError.Clear();
    s.version = 0;
    s.initialised = false;
    s.admin.reset();
    s.configMap.clear();
    s.pendingConfigUris.clear();
    s.report = {};
}

}  // namespace Quobix::Config
