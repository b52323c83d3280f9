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
        // Swallows credited at a shaft's bottom, credited later, never credited; and by size.
        int swallowed = 0, creditedLate = 0, lost = 0;
        std::vector<int> swallowedBySize;
        // Ground the user's vorl covered before and after half time (60 s left).
        double userDistanceBeforeHalfTime = 0, userDistanceAfterHalfTime = 0;
    };

    static void Record(Match match);
    static const std::vector<Match>& Matches();
    static void Clear();

    static nlohmann::ordered_json MatchesJson();
    static nlohmann::ordered_json PlayerDataJson();
    // Adds the "matches" and "playerData" sections to the run report.
    static void AddReportSections();
};
