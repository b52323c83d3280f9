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

    // The cheats that reached a running match, in order ("MaxSize", ...), for the run report.
    static std::vector<std::string>& Applied();
};

}  // namespace Quobix::Tools
