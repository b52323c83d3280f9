#pragma once
// The news-feed configuration document: whether the feed shows, its version and the
// address of its file.
#include <optional>
#include <string>

namespace Quobix::Newsfeed {

struct NewsfeedConfigModel {
    bool Enabled = false;
    int Version = 0;
    std::string FileURL;

    // A JSON object whose "Enabled" is a boolean, "Version" a whole number from 0 and
    // "FileURL" text, each when present (missing keys keep false, 0 and none). Anything
    // else fails with `error` filled: the version names a cache folder.
    static std::optional<NewsfeedConfigModel> Parse(const std::string& text, std::string& error);
    std::string ToString() const;
};

}  // namespace Quobix::Newsfeed
