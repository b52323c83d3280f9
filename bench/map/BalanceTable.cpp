// Plays seeded headless timed matches with the real game binary (the user's vorl on
// autopilot) and prints, for each bot level and for the autopilot user, the mean final
// level and points:
//   vorl_balance [--matches N] [--jobs J] [--game PATH] [--work DIR]
// Harder bot levels should end larger than easier ones. Below the table: in how many
// matches the largest vorl passed level 16, the swallows credited at a shaft's bottom,
// late and never, and how many matches swallowed objects of each required size.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Tally {
    int players = 0;
    double levels = 0, points = 0;
    int maxLevel = 0;
};

// The order of the table: easiest first.
const char* ORDER[] = {"BotTimerEasy", "BotTimerMedium", "BotTimerHard", "BotTimerExtreme", "BotTimerEvent", "user (autopilot)"};

struct Totals {
    int pastSixteen = 0;  // matches whose largest vorl ended above level 16
    long swallowed = 0, late = 0, lost = 0;
    std::vector<int> matchesBySize = std::vector<int>(21, 0);  // matches that swallowed each size
};

bool ReadMatch(const std::string& path, std::map<std::string, Tally>& table, Totals& totals, std::string& error) {
    std::ifstream f(path);
    if (!f) return error = "no report " + path, false;
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded() || !j.contains("matches") || !j["matches"].is_array() || j["matches"].empty())
        return error = "no finished match in " + path, false;
    const auto& m = j["matches"][0];
    if (!m.contains("players") || !m["players"].is_array()) return error = "no players in " + path, false;
    int largest = 0;
    for (const auto& p : m["players"]) largest = std::max(largest, p.value("level", 1));
    if (largest > 16) ++totals.pastSixteen;
    if (m.contains("swallows") && m["swallows"].is_object()) {
        const auto& sw = m["swallows"];
        totals.swallowed += sw.value("swallowed", 0);
        totals.late += sw.value("creditedLate", 0);
        totals.lost += sw.value("lost", 0);
        if (sw.contains("bySize") && sw["bySize"].is_array())
            for (size_t i = 0; i < sw["bySize"].size() && i < totals.matchesBySize.size(); ++i)
                if (sw["bySize"][i].is_number_integer() && sw["bySize"][i].get<int>() > 0) ++totals.matchesBySize[i];
    }
    for (const auto& p : m["players"]) {
        const bool bot = p.value("bot", false);
        std::string key = bot && p["botLevel"].is_string() ? p["botLevel"].get<std::string>() : "user (autopilot)";
        Tally& t = table[key];
        const int level = p.value("level", 1);
        t.players += 1;
        t.levels += level;
        t.points += p.value("points", 0);
        t.maxLevel = std::max(t.maxLevel, level);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int matches = 20, jobs = 3;
    std::string game = VORL_GAME_BINARY;
    std::string work = (std::filesystem::temp_directory_path() / "vorl-balance").string();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--matches") matches = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--jobs") jobs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--game") game = argv[i + 1];
        else if (a == "--work") work = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: vorl_balance [--matches N] [--jobs J] [--game PATH] [--work DIR]\n");
            return 2;
        }
    }
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);

    // Seeds 1..N, a few at a time; each match has its own data folder (a new player).
    for (int first = 1; first <= matches; first += jobs) {
        std::string cmd;
        for (int seed = first; seed < first + jobs && seed <= matches; ++seed) {
            const std::string dir = work + "/" + std::to_string(seed);
            cmd += "'" + game + "' --headless --seed " + std::to_string(seed) +
                   " --mode Timer --autopilot --seconds 200 --data-dir '" + dir + "' --report '" + dir +
                   ".json' > '" + dir + ".log' 2>&1 & ";
        }
        cmd += "wait";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "[vorl_balance] a batch did not finish cleanly\n");
    }

    std::map<std::string, Tally> table;
    Totals totals;
    int read = 0;
    for (int seed = 1; seed <= matches; ++seed) {
        std::string error;
        if (ReadMatch(work + "/" + std::to_string(seed) + ".json", table, totals, error)) ++read;
        else std::fprintf(stderr, "[vorl_balance] seed %d: %s\n", seed, error.c_str());
    }
    std::printf("Balance over %d seeded headless timed matches (City, user on autopilot)\n", read);
    std::printf("%-18s %8s %12s %12s %10s\n", "player", "count", "mean level", "mean points", "max level");
    for (const char* key : ORDER) {
        auto it = table.find(key);
        if (it == table.end()) continue;
        const Tally& t = it->second;
        std::printf("%-18s %8d %12.2f %12.1f %10d\n", key, t.players, t.levels / t.players, t.points / t.players, t.maxLevel);
    }
    std::printf("largest vorl past level 16 in %d of %d matches\n", totals.pastSixteen, read);
    std::printf("swallows: %ld credited at a shaft's bottom, %ld credited late, %ld lost\n", totals.swallowed,
                totals.late, totals.lost);
    std::printf("matches that swallowed each required size:\n");
    for (size_t size = 1; size < totals.matchesBySize.size(); ++size)
        std::printf("%s%zu:%d", size == 1 ? "  " : "  ", size, totals.matchesBySize[size]);
    std::printf("\n");
    return read == matches ? 0 : 1;
}
