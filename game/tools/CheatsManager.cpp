#include "game/tools/CheatsManager.h"

#include "game/foundation/Links.h"
#include "game/match/BaseGameManager.h"
#include "game/match/modes/defaultgame/GameManager.h"

namespace Quobix::Tools {

namespace {
// The live match manager, or none at home.
BaseGameManager* Match() { return BaseGameManager::Instance(); }
}  // namespace

std::vector<std::string>& CheatsManager::Applied() {
    static auto* applied = new std::vector<std::string>();
    return *applied;
}

void CheatsManager::KillYourself() {
    if (auto* m = Match()) {
        m->KillPlayer();
        Applied().push_back("KillYourself");
    }
}

void CheatsManager::MaxSize() {
    if (auto* m = Match()) {
        m->MaxPlayerSize();
        Applied().push_back("MaxSize");
    }
}

void CheatsManager::MinSize() {
    if (auto* m = Match()) {
        m->MinPlayerSize();
        Applied().push_back("MinSize");
    }
}

void CheatsManager::FinishGame() {
    if (auto* m = Match()) {
        m->FinishGame();
        Applied().push_back("FinishGame");
    }
}

void CheatsManager::StartBlackVorl() {
    auto* m = Match();
    if (!m || dynamic_cast<vorl::defaultgame::GameManager*>(m) == nullptr) return;
    Links::CheatStartBlackvorl();
    Applied().push_back("StartBlackVorl");
}

}  // namespace Quobix::Tools
