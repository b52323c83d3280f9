#pragma once
// What the run report tells about the matches of a run: one entry per finished match,
// and the progress store's values at exit.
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
        // How often and how long the user's power modes ran: {"frenzy": {count, seconds}, "chase": {...}}.
        nlohmann::ordered_json powerModes = nlohmann::ordered_json::object();
        // The event match's chests ({placed, eaten, spins}); null in other matches.
        nlohmann::ordered_json chests = nullptr;
        // Moving city objects: {prespawned, spawned, swallowed}.
        nlohmann::ordered_json movers = nlohmann::ordered_json::object();
    };

    static void Record(Match match);
    static const std::vector<Match>& Matches();
    static void Clear();

    static nlohmann::ordered_json MatchesJson();
    static nlohmann::ordered_json PlayerDataJson();
    // Adds the "matches" and "playerData" sections to the run report.
    static void AddReportSections();
};
