/*
 * Maps the counters to the names they are stored under, and back again, and tells which ones are
 * kept between matches. All of it depends on the enumeration running from 0 without gaps.
 */
#include "game/home/AchievementKeys.h"

namespace AchievementKeyNames {
namespace {
// Position is the key's value: entry 4, "Games", belongs to Games = 4. Changing a text cuts a
// persistent counter off from its stored value.
constexpr std::array<std::string_view, COUNT> NAMES = {
    "Example",     "DaysPlayed", "Score",        "Rank",    "Games",      "SkinUsed",  "EatPeople",
    "EatCar",      "EatBuilding", "EatCop",      "EatAnything", "Kills",   "SerialKiller", "MaxSize",
    "Zoo",         "FirstPlace", "EatZombie",    "EatPumpkin", "EatTombStone", "EatGhost",
};
}  // namespace

std::string_view Name(AchievementKeys key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < COUNT ? NAMES[static_cast<size_t>(i)] : std::string_view();
}

// The match is exact and case-sensitive; "games" gives nullopt.
std::optional<AchievementKeys> FromName(std::string_view name) {
    for (int i = 0; i < COUNT; ++i)
        if (NAMES[static_cast<size_t>(i)] == name) return static_cast<AchievementKeys>(i);
    return std::nullopt;
}

// A key not listed here counts as not persistent.
bool IsPersistent(AchievementKeys key) {
    switch (key) {
        case AchievementKeys::DaysPlayed:
        case AchievementKeys::Rank:
        case AchievementKeys::Games:
        case AchievementKeys::SkinUsed:
        case AchievementKeys::MaxSize:
        case AchievementKeys::Zoo:
            return true;
        default:
            return false;
    }
}

}  // namespace AchievementKeyNames
