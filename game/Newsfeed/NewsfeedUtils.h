#pragma once
// Where the news feed keeps its files, and its build settings. Every folder ends with
// the separator; {0} is a feed version, always a whole number.
#include <optional>
#include <string>

#include "game/Newsfeed/NewsfeedAdminModel.h"

namespace Quobix::Newsfeed {

class NewsfeedUtils {
public:
    static std::string NewsfeedConfigCachePath();      // <data>/NewsfeedCache/
    static std::string CachedNewsfeedConfigFileUri();  // <data>/NewsfeedCache/newsfeed.json
    static std::string NewsfeedCachePath();            // <data>/NewsfeedCache/{0}/
    static std::string NewsfeedStaticCachePath();      // <data>/NewsfeedCache/{0}/Static/
    static std::string CachedNewsfeedFileUri();        // <data>/NewsfeedCache/{0}/Newsfeed_{0}.json
    static inline const std::string NewsfeedModelUri = "Assets/Newsfeed/Resources/NewsfeedAdminModel.asset";
    static std::string EditorNewsfeedConfigFileUri();
    static std::string EditorNewsfeedPath();
    static std::string EditorNewsfeedFileUri();

    static std::string GetCachedConfigFileUri();
    static std::string GetCacheNewsfeedPath(int version);
    static std::string GetCacheNewsfeedStaticPath(int version);
    static std::string GetCachedNewsfeedFileUri(int version);

    // "{0}", "{1}" and "{2}" of a template replaced by the texts.
    static std::string Format(const std::string& pattern, const std::string& a0, const std::string& a1,
                              const std::string& a2);

    // The settings resource "NewsfeedAdminModel", or none (logged) when it is missing or malformed.
    static std::optional<NewsfeedAdminModel> LoadRuntimeNewsfeedModel();
};

}  // namespace Quobix::Newsfeed
