#pragma once
// The achievement counters. Some live for one match (points, swallows, kills of the match),
// the others are player preferences named after the member (matches played, days, rank).
// The values are stored: never renumber them.
#include <array>
#include <optional>
#include <string_view>

enum class AchievementKeys : int {
    Example = 0,
    DaysPlayed = 1,
    Score = 2,
    Rank = 3,
    Games = 4,
    SkinUsed = 5,
    EatPeople = 6,
    EatCar = 7,
    EatBuilding = 8,
    EatCop = 9,
    EatAnything = 10,
    Kills = 11,
    SerialKiller = 12,
    MaxSize = 13,
    Zoo = 14,
    FirstPlace = 15,
    EatZombie = 16,
    EatPumpkin = 17,
    EatTombStone = 18,
    EatGhost = 19,
};

namespace AchievementKeyNames {

inline constexpr int COUNT = 20;

// Every key, in value order.
constexpr std::array<AchievementKeys, COUNT> All() {
    std::array<AchievementKeys, COUNT> keys{};
    for (int i = 0; i < COUNT; ++i) keys[static_cast<size_t>(i)] = static_cast<AchievementKeys>(i);
    return keys;
}

// The member's name, which is also the persistent counter's preference key; "" outside the enumeration.
std::string_view Name(AchievementKeys key);
std::optional<AchievementKeys> FromName(std::string_view name);

// The keys the game keeps in the player preferences (the rest are per match or not fed).
bool IsPersistent(AchievementKeys key);

}  // namespace AchievementKeyNames
