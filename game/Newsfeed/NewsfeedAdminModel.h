#pragma once
// The news feed's build settings, the resource "NewsfeedAdminModel": the two address
// templates ({0} bucket, {1} region, {2} folder), the storage names and whether the
// build has a news feed at all.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quobix::Newsfeed {

struct NewsfeedAdminModel {
    std::string NewsfeedUri = "https://{0}.s3.{1}.amazonaws.com/{2}/newsfeed.dat";
    std::string NewsfeedFallbackUri = "https://{0}.s3.amazonaws.com/{2}/newsfeed.dat";
    std::string S3BucketRegionEndPoint;
    std::string S3Bucket;
    std::string S3BucketPath;
    bool Enable = false;

    // The fields present in `doc`; a field of the wrong kind fails with `error` filled.
    static std::optional<NewsfeedAdminModel> FromJson(const nlohmann::json& doc, std::string& error);
};

}  // namespace Quobix::Newsfeed
