/*
 * Reads named JSON settings from a folder and lays a run's replacement fields over them. The
 * folder and the replacements sit in one static State that Load consults on each call, so
 * SetFolder and SetOverrides affect later loads only; documents already returned are separate
 * copies. LoadOverridesFile reads and parses a file, then hands it to SetOverrides, which checks
 * it before storing it.
 */
#include "game/Config/SettingsResources.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/Config/ConfigAdminModel.h"

namespace Quobix::Config {
namespace {
struct State {
    nlohmann::json overrides = nlohmann::json::object();
    std::string folder;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::string SettingsResources::Folder() {
    return S().folder.empty() ? engine::Application::dataPath() + "/resources" : S().folder;
}
void SettingsResources::SetFolder(const std::string& folder) { S().folder = folder; }

std::optional<nlohmann::json> SettingsResources::Load(const std::string& name) {
    const std::string path = Folder() + "/" + name + ".json";
    auto text = engine::Files::ReadText(path);
    if (!text) {
        engine::Log::Error("[SettingsResources.Load] missing resource " + name + " (" + path + ")");
        return std::nullopt;
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // turns into an empty result.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("[SettingsResources.Load] resource " + name + " is not a JSON object");
        return std::nullopt;
    }
    // The merge is one level deep: {"a":1,"b":{"x":1,"y":2}} with the override {"b":{"x":5}}
    // yields b = {"x":5}, so y is gone. Keys the resource lacks are added.
    if (auto it = S().overrides.find(name); it != S().overrides.end())
        for (auto& [key, value] : it->items()) doc[key] = value;
    return doc;
}

bool SettingsResources::LoadOverridesFile(const std::string& path, std::string& error) {
    auto text = engine::Files::ReadText(path);
    if (!text) {
        error = "cannot read " + path;
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = path + " is not JSON";
        return false;
    }
    return SetOverrides(doc, error);
}

bool SettingsResources::SetOverrides(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "the live-operations settings must be a JSON object";
        return false;
    }
    for (auto& [name, member] : doc.items()) {
        if (!member.is_object()) {
            error = "member " + name + " must be an object of fields";
            return false;
        }
    }
    if (auto it = doc.find("ConfigAdminModel"); it != doc.end()) {
        std::string why;
        if (!ConfigAdminModel::FromJson(*it, why)) {
            error = "ConfigAdminModel: " + why;
            return false;
        }
    }
    // Swaps out the whole earlier set, and only after the checks above, so a refused document
    // leaves the previous replacements in force.
    S().overrides = doc;
    return true;
}

void SettingsResources::ClearOverrides() { S().overrides = nlohmann::json::object(); }

}  // namespace Quobix::Config
