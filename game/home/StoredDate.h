#pragma once
// Dates the achievements keep in the player preferences (the validation date, the last
// connection): ISO 8601 text in UTC, so that the same moment reads back on any device
// language. Text that does not read as a date counts as no date at all.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace StoredDate {

// Now, UTC, as stored text ("2026-12-27T20:38:58.0000000Z").
std::string NowText();
// Today's UTC date as stored text ("2026-12-27").
std::string TodayText();
// The text as a UTC moment (a time without a zone is read as UTC); nothing when it is not a date.
std::optional<engine::DateTime> Parse(std::string_view text);
// The date under a player preference; nothing when the key is absent or its text is not a
// date (logged, naming `owner` and the key).
std::optional<engine::DateTime> Read(const std::string& key, const char* owner);

}  // namespace StoredDate
