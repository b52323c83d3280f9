/*
 * Forwards each cheat to the running match manager and records it in one list shared by the whole
 * process. The cheat acts first and is noted second, so the recorded level already includes its
 * effect; without a match neither step happens.
 */
#include "game/tools/CheatsManager.h"

#include "engine/core/Time.h"
#include "game/match/Vorl.h"
#include "game/match/BaseGameManager.h"
#include "game/match/modes/defaultgame/GameManager.h"

namespace Quobix::Tools {

namespace {
// The live match manager, or none at home.
BaseGameManager* Match() { return BaseGameManager::Instance(); }
}  // namespace

std::vector<CheatsManager::Use>& CheatsManager::Applied() {
    // Allocated once and not freed, so the list stays usable while other statics are being
    // destroyed.
    static auto* applied = new std::vector<Use>();
    return *applied;
}

std::vector<std::string> CheatsManager::AppliedNames() {
    std::vector<std::string> out;
    for (const auto& u : Applied()) out.push_back(u.name);
    return out;
}

void CheatsManager::Note(const char* name) {
    Vorl* user = Match() ? Match()->CurrentVorl() : nullptr;
    Applied().push_back({name, engine::Time::time(), user ? user->Level() : 0});
}

void CheatsManager::KillYourself() {
    if (auto* m = Match()) {
        m->KillPlayer();
        Note("KillYourself");
    }
}

void CheatsManager::MaxSize() {
    if (auto* m = Match()) {
        m->MaxPlayerSize();
        Note("MaxSize");
    }
}

void CheatsManager::MinSize() {
    if (auto* m = Match()) {
        m->MinPlayerSize();
        Note("MinSize");
    }
}

void CheatsManager::FinishGame() {
    if (auto* m = Match()) {
        m->FinishGame();
        Note("FinishGame");
    }
}

void CheatsManager::StartBlackVorl() {
    // The cast gives null both without a match and in a match of another mode.
    auto* timed = dynamic_cast<vorl::defaultgame::GameManager*>(Match());
    if (!timed) return;
    timed->CheatStartBlackvorl();
    Note("StartBlackVorl");
}

}  // namespace Quobix::Tools
