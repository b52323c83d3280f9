/*
 * Turns the feed document into checked news items and fetches their pictures. NewsfeedModel::Parse
 * hands each entry of the list to NewsModel::FromJson, which fills the public text fields and the
 * private parsed dates that IsActive compares with the clock. GetTexture looks in a file cache
 * first and downloads on a miss, taking the cache folder and the base address from
 * NewsfeedManager, so that manager must hold the current feed's values before a picture is asked
 * for. Parsing failures travel up through an error string, picture failures as a null texture.
 */
#include "game/Newsfeed/NewsModel.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "game/Config/RemoteDocument.h"
#include "game/Newsfeed/NewsfeedManager.h"

namespace Quobix::Newsfeed {

using engine::Log;

namespace {

constexpr double PICTURE_TIMEOUT = 3;

// A missing or null key counts as success and leaves the target as it was, so optional texts stay
// empty. Only a value of another kind, such as a number, fails.
bool Text(const nlohmann::json& doc, const std::string& key, std::string& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = key + " must be text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool Date(const std::string& text, const char* key, engine::DateTime& out, std::string& error) {
    // A text without a time zone is a UTC time.
    auto d = engine::DateTime::ParseAsUtc(text);
    if (!d) {
        // The quoted text is cut to 64 characters, so a huge value from the feed cannot swell the
        // message.
        error = std::string(key) + " is not a date: '" + text.substr(0, 64) + "'";
        return false;
    }
    out = *d;
    return true;
}

}  // namespace

const char* TextureTypeName(TextureType type) { return type == TextureType::Main ? "Main" : "Thumb"; }

const std::vector<std::string>& NewsModel::LanguageSuffixes() {
    static const std::vector<std::string> s = {"En", "Es", "Fr", "De", "It", "Tr",
                                               "Ru", "Pt", "Ko", "Ja", "Zhsi", "Zhtr"};
    return s;
}

// Finds the text by the suffix's position in LanguageSuffixes. The second bound matters for an
// item not built by FromJson, whose Titles may be empty or short. The fallback is static because a
// reference is returned.
const std::string& NewsModel::Title(const std::string& suffix) const {
    static const std::string none;
    const auto& s = LanguageSuffixes();
    for (size_t i = 0; i < s.size() && i < Titles.size(); ++i)
        if (s[i] == suffix) return Titles[i];
    return none;
}

const std::string& NewsModel::Content(const std::string& suffix) const {
    static const std::string none;
    const auto& s = LanguageSuffixes();
    for (size_t i = 0; i < s.size() && i < Contents.size(); ++i)
        if (s[i] == suffix) return Contents[i];
    return none;
}

bool NewsModel::IsActive() const {
    const engine::DateTime now = engine::DateTime::Now();
    return now > GetLocalStartDate() && now < GetLocalEndDate();
}

std::optional<NewsModel> NewsModel::FromJson(const nlohmann::json& item, std::string& error) {
    if (!item.is_object()) {
        error = "a news item is not a JSON object";
        return std::nullopt;
    }
    NewsModel m;
    auto id = item.find("Id");
    if (id != item.end() && !id->is_null()) {
        // The id names files and preferences: a whole number only.
        if (!id->is_number_integer() ||
            (id->is_number_unsigned() ? id->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                      : (id->get<int64_t>() < std::numeric_limits<int>::min() ||
                                         id->get<int64_t>() > std::numeric_limits<int>::max()))) {
            error = "Id must be a whole number";
            return std::nullopt;
        }
        m.Id = static_cast<int>(id->get<int64_t>());
    }
    const auto& suffixes = LanguageSuffixes();
    // Both lists get one slot per suffix up front, so index i means the same language in all three
    // lists, and a language the feed leaves out reads as empty text.
    m.Titles.resize(suffixes.size());
    m.Contents.resize(suffixes.size());
    for (size_t i = 0; i < suffixes.size(); ++i)
        if (!Text(item, "Title" + suffixes[i], m.Titles[i], error) ||
            !Text(item, "Content" + suffixes[i], m.Contents[i], error))
            return std::nullopt;
    if (!Text(item, "MainImage", m.MainImage, error) || !Text(item, "ThumbImage", m.ThumbImage, error) ||
        !Text(item, "Resource", m.Resource, error) || !Text(item, "StartDate", m.StartDate, error) ||
        !Text(item, "EndDate", m.EndDate, error))
        return std::nullopt;
    if (auto p = item.find("Pinned"); p != item.end() && !p->is_null()) {
        if (!p->is_boolean()) {
            error = "Pinned must be true or false";
            return std::nullopt;
        }
        m.Pinned = p->get<bool>();
    }
    // Unlike the other texts, the dates have no optional case here: an absent StartDate reaches
    // the parser as empty text, and whatever the parser refuses fails the item.
    if (!Date(m.StartDate, "StartDate", m._start, error) || !Date(m.EndDate, "EndDate", m._end, error))
        return std::nullopt;
    return m;
}

std::string NewsModel::ToString() const {
    return "Id: " + std::to_string(Id) + ", TitleEn: " + Title("En") + ", ContentEn: " + Content("En") +
           ", Pinned: " + (Pinned ? "True" : "False") + ", MainImage: " + MainImage + ", ThumbImage: " + ThumbImage +
           ", StartDate: " + StartDate + ", EndDate: " + EndDate;
}

bool NewsModel::CacheTexture(const std::string& path, const std::vector<uint8_t>& bytes) {
    Log::Info("[NewsModel.CacheTexture] caching texture to " + path);
    if (engine::Files::WriteBytes(path, bytes)) return true;
    Log::Warning("[NewsModel.CacheTexture] cannot write " + path);
    return false;
}

// Each path that runs to its end calls the callback once, with a null texture when there is no
// picture. After the download starts only locals, the by-value parameters and static members are
// used, so no later step may touch a field of the item.
engine::Routine NewsModel::GetTexture(TextureType type, TextureCallback callback) const {
    // Everything the routine needs is copied: the item may go while the picture downloads.
    const std::string typeName = TextureTypeName(type);
    const std::string name = type == TextureType::Main ? MainImage : ThumbImage;
    // Both names are required even though one picture is loaded: asking for Main on an item with
    // an empty ThumbImage gives null without looking in the cache.
    const bool bothNamed = !MainImage.empty() && !ThumbImage.empty();
    // Paths come from the feed version, the whole-number id and the type name only.
    const std::string cachePath =
        NewsfeedManager::GetVersionedStaticCachePath() + std::to_string(Id) + "_" + typeName + ".png";
    const std::string address = NewsfeedManager::S3BaseUri() + "/" + name;
    if (!bothNamed) {
        callback(nullptr);
        co_return;
    }
    if (engine::Files::Exists(cachePath)) {
        Log::Info("[NewsModel.GetTexture] loading texture type " + typeName + " from cache " + cachePath);
        auto bytes = engine::Files::ReadBytes(cachePath);
        // The size cap holds for cached files too. An oversized or unreadable file becomes null
        // here and is handled like one that does not decode: deleted, then downloaded.
        std::shared_ptr<engine::Texture> cached =
            bytes && bytes->size() <= MaxPictureBytes ? engine::Texture::DecodePngOrJpeg(*bytes, cachePath, MaxPictureSide)
                                                      : nullptr;
        if (cached) {
            callback(std::move(cached));
            co_return;
        }
        // A cached file that does not decode is dropped and fetched again.
        Log::Warning("[NewsModel.GetTexture] the cached texture " + cachePath + " does not decode; downloading it");
        engine::Files::Delete(cachePath);
    }
    const std::string shown = Quobix::Config::RemoteDocument::Redact(address);
    Log::Info("[NewsModel.GetTexture] downloading remote texture type " + typeName + " from " + shown);
    // The result is shared with the fetch, which fills it while this routine is suspended; it is
    // read only after the co_await.
    auto result = std::make_shared<Quobix::Config::RemoteDocumentResult>();
    co_await Quobix::Config::RemoteDocument::Fetch(address, {PICTURE_TIMEOUT, MaxPictureBytes, MaxPictureBytes, false},
                                                   result);
    if (!result->ok) {
        if (result->error == "empty body")
            Log::Error("[NewsModel.GetTexture]  null or empty remote image");
        else
            Log::Warning("[NewsModel.GetTexture]  " + result->error + " (" + shown + ")");
        callback(nullptr);
        co_return;
    }
    // The body arrives as a string, while the decoder and the cache writer take bytes.
    std::vector<uint8_t> bytes(result->text.begin(), result->text.end());
    auto texture = engine::Texture::DecodePngOrJpeg(bytes, shown, MaxPictureSide);
    if (!texture) {
        // Never cached: the next opening tries the address again.
        callback(nullptr);
        co_return;
    }
    // Runs after decoding, so only bytes that gave a picture are stored. A failed write is logged
    // and otherwise ignored: the caller still gets the texture, and the next request downloads
    // again.
    CacheTexture(cachePath, bytes);
    callback(std::move(texture));
}

// All or nothing: one bad item rejects the whole feed, with that item's error passed on unchanged.
// An empty list is valid and gives a feed without items, whereas a missing or null "News" fails.
std::optional<NewsfeedModel> NewsfeedModel::Parse(const std::string& text, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = doc.is_discarded() ? "the document is not JSON" : "the document is not a JSON object";
        return std::nullopt;
    }
    NewsfeedModel m;
    if (!Text(doc, "S3BaseUri", m.S3BaseUri, error)) return std::nullopt;
    auto news = doc.find("News");
    if (news == doc.end() || !news->is_array()) {
        error = "News is missing or not a list";
        return std::nullopt;
    }
    for (const auto& item : *news) {
        auto n = NewsModel::FromJson(item, error);
        if (!n) return std::nullopt;
        m.News.push_back(std::move(*n));
    }
    return m;
}

std::string NewsfeedModel::ToString() const {
    return "S3BaseUri: " + S3BaseUri + ", News count: " + std::to_string(News.size());
}

}  // namespace Quobix::Newsfeed
