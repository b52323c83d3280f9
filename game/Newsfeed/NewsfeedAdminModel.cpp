/*
 * Reads the build settings from a JSON object, checking the kind of each known key and ignoring
 * the others.
 */
#include "game/Newsfeed/NewsfeedAdminModel.h"

namespace Quobix::Newsfeed {
namespace {

// Only a missing key is optional here; an explicit null is not a string and fails.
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

}  // namespace

std::optional<NewsfeedAdminModel> NewsfeedAdminModel::FromJson(const nlohmann::json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "the settings are not a JSON object";
        return std::nullopt;
    }
    // Starts from the struct's defaults, so a document without "NewsfeedUri" keeps the built-in
    // address template and one without "Enable" leaves the feed off. The && chain stops at the
    // first bad field, so the error names that one.
    NewsfeedAdminModel m;
    if (!(Text(doc, "NewsfeedUri", m.NewsfeedUri, error) &&
          Text(doc, "NewsfeedFallbackUri", m.NewsfeedFallbackUri, error) &&
          Text(doc, "S3BucketRegionEndPoint", m.S3BucketRegionEndPoint, error) &&
          Text(doc, "S3Bucket", m.S3Bucket, error) && Text(doc, "S3BucketPath", m.S3BucketPath, error)))
        return std::nullopt;
    if (auto it = doc.find("Enable"); it != doc.end()) {
        if (!it->is_boolean()) {
            error = "Enable must be true or false";
            return std::nullopt;
        }
        m.Enable = it->get<bool>();
    }
    return m;
}

}  // namespace Quobix::Newsfeed
