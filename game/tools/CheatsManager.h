#pragma once
// Match cheats for debug buttons. Each does nothing while no match runs.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Quobix::Tools {

class CheatsManager : public engine::MonoBehaviour {
public:
    void KillYourself();
    void MaxSize();
    void MinSize();
    void FinishGame();
    // Only in the timed match: starts its power mode at once.
    void StartBlackVorl();

    // A cheat that reached a running match: its name, the game time and the user's level after it.
    struct Use {
        std::string name;
        double at = 0;
        int level = 0;
        bool operator==(const std::string& n) const { return name == n; }
    };
    // In order, for the run report.
    static std::vector<Use>& Applied();
    static std::vector<std::string> AppliedNames();

private:
    static void Note(const char* name);
};

}  // namespace Quobix::Tools
