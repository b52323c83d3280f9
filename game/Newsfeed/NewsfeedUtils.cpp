/*
 * Builds the paths of the news feed from the engine's data folders and loads the feed's settings.
 * The path methods come in two layers: templates that still contain placeholders such as {0}, and
 * Get methods that fill in a version through Format. Code that touches the disk needs the filled
 * form.
 */
#include "game/Newsfeed/NewsfeedUtils.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Config/SettingsResources.h"

namespace Quobix::Newsfeed {
namespace {
// Adds the separator only where it is missing, so callers can append a name directly. The empty
// check comes first because back() on an empty string is undefined.
std::string Persistent() {
    std::string p = engine::Application::persistentDataPath();
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
std::string ProjectData() {
    std::string p = engine::Application::dataPath();
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
}  // namespace

std::string NewsfeedUtils::NewsfeedConfigCachePath() { return Persistent() + "NewsfeedCache/"; }
std::string NewsfeedUtils::CachedNewsfeedConfigFileUri() { return NewsfeedConfigCachePath() + "newsfeed.json"; }
std::string NewsfeedUtils::NewsfeedCachePath() { return Persistent() + "NewsfeedCache/{0}/"; }
std::string NewsfeedUtils::NewsfeedStaticCachePath() { return Persistent() + "NewsfeedCache/{0}/Static/"; }
// The version appears twice, as folder and in the file name: version 12 ends in
// NewsfeedCache/12/Newsfeed_12.json.
std::string NewsfeedUtils::CachedNewsfeedFileUri() { return NewsfeedCachePath() + "Newsfeed_{0}.json"; }
std::string NewsfeedUtils::EditorNewsfeedConfigFileUri() {
    return ProjectData() + "Newsfeed/Editor/Data/Newsfeed/newsfeed.json";
}
std::string NewsfeedUtils::EditorNewsfeedPath() { return ProjectData() + "Newsfeed/Editor/Data/Newsfeed/{0}/"; }
// Needs two values: {0} in the folder comes from EditorNewsfeedPath and {1} is in the file name.
std::string NewsfeedUtils::EditorNewsfeedFileUri() { return EditorNewsfeedPath() + "newsfeed_{1}.json"; }

std::string NewsfeedUtils::GetCachedConfigFileUri() { return CachedNewsfeedConfigFileUri(); }
// The same text is passed for all three placeholders because Format takes three, though this
// template uses only {0}.
std::string NewsfeedUtils::GetCacheNewsfeedPath(int version) {
    const std::string v = std::to_string(version);
    return Format(NewsfeedCachePath(), v, v, v);
}
std::string NewsfeedUtils::GetCacheNewsfeedStaticPath(int version) {
    const std::string v = std::to_string(version);
    return Format(NewsfeedStaticCachePath(), v, v, v);
}
std::string NewsfeedUtils::GetCachedNewsfeedFileUri(int version) {
    const std::string v = std::to_string(version);
    return Format(CachedNewsfeedFileUri(), v, v, v);
}

// Copies the pattern in one pass and swaps each placeholder for its text. Inserted text is not
// scanned again, so a value containing "{1}" stays as it is.
std::string NewsfeedUtils::Format(const std::string& pattern, const std::string& a0, const std::string& a1,
                                  const std::string& a2) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The length test keeps i + 2 inside the string. Anything else, such as "{3}", "{10}" or a
        // lone brace, is copied unchanged.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '2') {
            out += pattern[i + 1] == '0' ? a0 : pattern[i + 1] == '1' ? a1 : a2;
            // Together with the loop's own step this moves past the three characters of the
            // placeholder.
            i += 2;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A resource that does not load returns early; one that loads but does not convert is logged here
// with the reason, and the empty model is returned.
std::optional<NewsfeedAdminModel> NewsfeedUtils::LoadRuntimeNewsfeedModel() {
    auto doc = Config::SettingsResources::Load("NewsfeedAdminModel");
    if (!doc) return std::nullopt;
    std::string error;
    auto model = NewsfeedAdminModel::FromJson(*doc, error);
    if (!model) engine::Log::Error("[NewsfeedUtils.LoadRuntimeNewsfeedModel] NewsfeedAdminModel: " + error);
    return model;
}

}  // namespace Quobix::Newsfeed
