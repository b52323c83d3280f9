#pragma once
// One news item of the feed, and the feed document itself. The item loads and caches its
// two pictures.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/routine/Routine.h"

namespace engine {
class Texture;
}

namespace Quobix::Newsfeed {

enum class TextureType { Thumb = 0, Main = 1 };
const char* TextureTypeName(TextureType type);

class NewsModel {
public:
    static constexpr size_t MaxPictureBytes = 4u * 1024 * 1024;
    static constexpr int MaxPictureSide = 4096;
    // The twelve languages of the texts, in the feed's order of keys.
    static const std::vector<std::string>& LanguageSuffixes();

    int Id = 0;
    std::string MainImage;
    std::string ThumbImage;
    std::vector<std::string> Titles;    // one per suffix
    std::vector<std::string> Contents;  // one per suffix
    std::string Resource;
    std::string StartDate;
    std::string EndDate;
    bool Pinned = false;

    // The text of a suffix ("En", "De", ...), empty when unknown.
    const std::string& Title(const std::string& suffix) const;
    const std::string& Content(const std::string& suffix) const;

    engine::DateTime GetStartDate() const { return _start; }
    engine::DateTime GetEndDate() const { return _end; }
    engine::DateTime GetLocalStartDate() const { return _start.ToLocalTime(); }
    engine::DateTime GetLocalEndDate() const { return _end.ToLocalTime(); }
    // Strictly after the start and strictly before the end, now.
    bool IsActive() const;

    // Loads a picture (cache of the feed version first, else the feed's picture address)
    // and calls back with it, or with none when it cannot be had. Start it on the shared
    // routine host.
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture>)>;
    engine::Routine GetTexture(TextureType type, TextureCallback callback) const;
    static bool CacheTexture(const std::string& path, const std::vector<uint8_t>& bytes);

    // An item of the feed: "Id" a whole number, texts text, "Pinned" a boolean, both
    // dates date-times. Fails with `error` filled otherwise.
    static std::optional<NewsModel> FromJson(const nlohmann::json& item, std::string& error);
    std::string ToString() const;

private:
    engine::DateTime _start, _end;
};

struct NewsfeedModel {
    std::string S3BaseUri;
    std::vector<NewsModel> News;

    static std::optional<NewsfeedModel> Parse(const std::string& text, std::string& error);
    std::string ToString() const;
};

}  // namespace Quobix::Newsfeed
