#pragma once
// The remote flat configuration: typed key/value pairs downloaded at start-up from the
// primary address, else the fallback, else the local cache, else the copy shipped with
// the game, then answered by key for the rest of the run.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/Config/ConfigAdminModel.h"
#include "game/Config/Reflection/TypeInfo.h"

namespace Quobix::Config {

class ConfigManager {
public:
    using Value = Reflection::Value;

    // One of the two is raised once per load.
    static engine::Event<>& OnInit();
    static engine::Event<std::string>& OnError();

    static int Version();
    static bool Initialised();
    static const std::optional<ConfigAdminModel>& adminModel();

    // Creates the cache folder, reads the settings and starts the load.
    static void Init();

    static bool HasConfigProperty(const std::string& propertyName);
    // The stored value; none (logged) for a missing key.
    static std::optional<Value> GetConfigProperty(const std::string& propertyName);
    // The stored value converted (an int reads as a float and the reverse, text of
    // digits as a number); a missing key or a value that does not convert is logged and
    // gives `defaultValue`.
    static int GetConfigPropertyInt(const std::string& propertyName, int defaultValue);
    static float GetConfigPropertyFloat(const std::string& propertyName, float defaultValue);
    static bool GetConfigPropertyBool(const std::string& propertyName, bool defaultValue);
    static std::string GetConfigPropertyString(const std::string& propertyName, const std::string& defaultValue);
    static void SetConfigProperty(const std::string& propertyName, const Value& propertyValue);
    static void LogConfig();

    // Parses a flat document into key/value pairs, in document order; false when it is not
    // an object holding the objects "structure" and "items".
    static bool ProcessConfigData(const std::string& text, std::vector<std::pair<std::string, Value>>& out);

    // What the last load did, for the run report.
    struct Attempt {
        std::string address;
        std::string outcome;  // "ok" or what failed
    };
    struct LoadReport {
        std::string source = "none";  // primary, fallback, cache, shipped or none
        std::string error;
        std::vector<Attempt> attempts;
    };
    static const LoadReport& Report();

    // Forgets everything (tests).
    static void Reset();
};

}  // namespace Quobix::Config
