#pragma once
// Build-time settings read by name from the shipped resources folder
// (content/resources/<name>.json). A run may replace fields of a resource with a file
// of its own (--liveops FILE: one member per resource name, each an object of fields).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quobix::Config {

class SettingsResources {
public:
    // The resource as a JSON object with the run's replacements applied, or nothing
    // (logged) when it is missing, is not a JSON object or is not readable.
    static std::optional<nlohmann::json> Load(const std::string& name);

    // Reads the run's replacement file. False, with `error` filled, when it cannot be
    // read, is not a JSON object, or a member it knows is malformed; nothing is then kept.
    static bool LoadOverridesFile(const std::string& path, std::string& error);
    static bool SetOverrides(const nlohmann::json& doc, std::string& error);
    static void ClearOverrides();

    // The folder the resources are read from (default: <data path>/resources).
    static std::string Folder();
    static void SetFolder(const std::string& folder);
};

}  // namespace Quobix::Config
