/*
 * Turns the settings document into a ConfigAdminModel and picks the profile in force from it.
 * FromJson starts from the struct's defaults and hands one field at a time to Text, Int or Flag,
 * which overwrite a field only when its key is present with the right kind. The first mismatch
 * fills the error and ends the parse with no model. Profile is a separate step, because the index
 * is not compared with the list while parsing.
 */
#include "game/Config/ConfigAdminModel.h"

#include <limits>

namespace Quobix::Config {
namespace {

// An absent key succeeds and leaves the default in place, while a null value is present but not
// text, so it fails.
bool Text(const nlohmann::json& doc, const char* key, std::string& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_string()) {
        error = std::string(key) + " must be text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool Int(const nlohmann::json& doc, const char* key, int& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    // The range is checked in 64 bits before narrowing to int: 3000000000 is refused instead of
    // wrapping. A value written as 1.0 is refused too, since JSON holds it as a float.
    if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
        it->get<int64_t>() > std::numeric_limits<int>::max()) {
        error = std::string(key) + " must be a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool Flag(const nlohmann::json& doc, const char* key, bool& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        error = std::string(key) + " must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

const ConfigProfile* ConfigAdminModel::Profile() const {
    // The default index 0 with an empty list also ends here, so callers must test for null. The
    // pointer refers into Profiles and is good only while that list is unchanged.
    if (ProfileIndex < 0 || ProfileIndex >= static_cast<int>(Profiles.size())) return nullptr;
    return &Profiles[static_cast<size_t>(ProfileIndex)];
}

std::optional<ConfigAdminModel> ConfigAdminModel::FromJson(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "the settings are not a JSON object";
        return std::nullopt;
    }
    ConfigAdminModel m;
    // The && chain stops at the first bad field, so the error names that one and is not
    // overwritten by later ones.
    bool ok = Flag(doc, "Advanced", m.Advanced, error) && Text(doc, "ConfigUri", m.ConfigUri, error) &&
              Text(doc, "ConfigFallbackUri", m.ConfigFallbackUri, error) &&
              Int(doc, "ConfigMaxVersion", m.ConfigMaxVersion, error) &&
              Int(doc, "ConfigVersion", m.ConfigVersion, error) &&
              Int(doc, "ConfigModelMaxVersion", m.ConfigModelMaxVersion, error) &&
              Flag(doc, "UseLocalConfig", m.UseLocalConfig, error) &&
              Flag(doc, "UseLocalConfigModel", m.UseLocalConfigModel, error) &&
              Int(doc, "ProfileIndex", m.ProfileIndex, error);
    if (!ok) return std::nullopt;
    if (auto it = doc.find("Profiles"); it != doc.end()) {
        if (!it->is_array()) {
            error = "Profiles must be a list";
            return std::nullopt;
        }
        for (const auto& p : *it) {
            if (!p.is_object()) {
                error = "each profile must be an object";
                return std::nullopt;
            }
            ConfigProfile profile;
            if (!(Text(p, "Id", profile.Id, error) && Text(p, "ConfigSpreadsheetId", profile.ConfigSpreadsheetId, error) &&
                  Text(p, "ConfigModelSpreadsheetId", profile.ConfigModelSpreadsheetId, error) &&
                  Text(p, "GoogleSpreadsheetCredentialFileUri", profile.GoogleSpreadsheetCredentialFileUri, error) &&
                  Text(p, "S3Bucket", profile.S3Bucket, error) &&
                  Text(p, "S3BucketRegionEndPoint", profile.S3BucketRegionEndPoint, error) &&
                  Text(p, "S3CredentialFileUri", profile.S3CredentialFileUri, error) &&
                  Text(p, "S3RuntimeCredentialFileUri", profile.S3RuntimeCredentialFileUri, error)))
                return std::nullopt;
            m.Profiles.push_back(std::move(profile));
        }
    }
    return m;
}

}  // namespace Quobix::Config
