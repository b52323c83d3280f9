#pragma once
// The flat configuration's build settings, the resource "ConfigAdminModel": the two
// address templates ({0} the profile's bucket, {1} the version), the version this
// build loads and the environment profiles.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quobix::Config {

struct ConfigProfile {
    std::string Id;
    std::string ConfigSpreadsheetId;
    std::string ConfigModelSpreadsheetId;
    std::string GoogleSpreadsheetCredentialFileUri;
    std::string S3Bucket;
    std::string S3BucketRegionEndPoint;
    std::string S3CredentialFileUri;
    std::string S3RuntimeCredentialFileUri;
};

struct ConfigAdminModel {
    bool Advanced = false;
    std::string ConfigUri;
    std::string ConfigFallbackUri;
    int ConfigMaxVersion = 0;
    int ConfigVersion = 0;
    int ConfigModelMaxVersion = 0;
    bool UseLocalConfig = false;
    bool UseLocalConfigModel = false;
    std::vector<ConfigProfile> Profiles;
    int ProfileIndex = 0;

    // The profile in force, or none when the index is outside the list.
    const ConfigProfile* Profile() const;

    // The fields present in `doc`; a field of the wrong kind fails with `error` filled.
    static std::optional<ConfigAdminModel> FromJson(const nlohmann::json& doc, std::string& error);
};

}  // namespace Quobix::Config
