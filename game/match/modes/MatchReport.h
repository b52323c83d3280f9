#pragma once
// What the run report tells about the matches of a run: one entry per finished match,
// and the progress store's values at exit.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class MatchReport {
public:
    struct Player {
        int id = 0;
        std::string name;
        bool bot = false;
        std::string botLevel;  // the bot level's class name; empty for the user
        int level = 1;
        int points = 0;
        int place = 0;  // 0-based
    };
    struct Match {
        std::string mode;
        std::string map;
        double seconds = 0;  // game time from the start signal to the end
        std::vector<Player> players;  // in final order
        int userPlace = -1;
        int stars = 0;
        double bestScore = 0;  // the mode's best score after this match
        // Swallows credited at a shaft's bottom, credited later, never credited; and by size.
        int swallowed = 0, creditedLate = 0, lost = 0;
        std::vector<int> swallowedBySize;
        // Ground the user's vorl covered before and after half time (60 s left).
        double userDistanceBeforeHalfTime = 0, userDistanceAfterHalfTime = 0;
        // Fields of one mode, reported only when the mode sets them.
        std::optional<int> kills;             // battle royale: the user's counted kills
        std::optional<bool> eaten;            // battle royale: the user was swallowed
        std::optional<int> killerId;          // battle royale: who swallowed the user
        std::optional<int> respawned;         // battle royale: swallowed vorls that came back
        std::optional<double> progress;       // speed run: share of the city's points swallowed, 0..1
        std::optional<double> bestPercent;    // speed run: the stored best, a percent with two decimals
        std::optional<int> extraTimeSeconds;  // clocked modes: seconds added by the extra-time offer
        std::optional<std::string> halfTime;  // clocked modes: how half time ended ("grow", "continue")
        // Timed match: how often and how long the user's power modes ran ({"frenzy": {count, seconds}, "chase": ...}).
        std::optional<nlohmann::ordered_json> powerModes;
        // Event match: its chests ({placed, eaten, spins}).
        std::optional<nlohmann::ordered_json> chests;
        // Timed match: the moving city objects ({prespawned, spawned, swallowed}).
        std::optional<nlohmann::ordered_json> movers;
        // Timed match: swallowable objects that reached the floor under the map without a
        // vorl letting them in: gone through the ground, and fallen off the city's edge.
        std::optional<int> fellThrough;
        std::optional<int> leftMap;
        // The match's achievement counters at its end ({"Score": 1234, ...}); taken by Record.
        nlohmann::ordered_json counters = nlohmann::ordered_json::object();
    };

    // Keeps the match with the per-match achievement counters as they stand.
    static void Record(Match match);
    static const std::vector<Match>& Matches();
    static void Clear();

    static nlohmann::ordered_json MatchesJson();
    static nlohmann::ordered_json PlayerDataJson();
    // Adds the "matches" and "playerData" sections to the run report.
    static void AddReportSections();
};
