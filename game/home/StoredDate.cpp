/*
 * Writes and reads the dates as UTC text. Read goes through Parse, and a missing key gives nothing
 * silently while unreadable text also leaves a warning.
 */
#include "game/home/StoredDate.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace StoredDate {

std::string NowText() { return engine::DateTime::UtcNow().ToIso8601(); }

// Ten characters cover year, month and day with their dashes, dropping the time.
std::string TodayText() { return NowText().substr(0, 10); }

std::optional<engine::DateTime> Parse(std::string_view text) {
    auto d = engine::DateTime::ParseAsUtc(text);
    if (!d) return std::nullopt;
    return d->WithKind(engine::DateTimeKind::Utc);
}

std::optional<engine::DateTime> Read(const std::string& key, const char* owner) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (auto d = Parse(text)) return d;
    // The quoted text is cut to 64 characters, so a damaged value cannot flood the log.
    engine::Log::Warning(std::string("[") + owner + "] \"" + key + "\" holds \"" + text.substr(0, 64) +
                         "\", which is not a date; it counts as absent");
    return std::nullopt;
}

}  // namespace StoredDate
