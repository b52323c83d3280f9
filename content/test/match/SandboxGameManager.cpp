/*
 * Runs one match on the test map from loading to its end. Start places the user's vorl and hands
 * over to a coroutine, which waits out the countdown and calls GameStart to let the vorls move.
 * Captures and kills are passed in by vorl id, recorded in order and turned into score, counts and
 * deaths. The scene entry at the end creates the manager first and then the map.
 */
#include "content/test/match/SandboxGameManager.h"

#include "content/BuildList.h"
#include "content/test/match/TestMap.h"
#include "content/match/VorlTemplate.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Map.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"

namespace content::match {

void SandboxGameManager::Start() {
    GameInit();
    Map* map = engine::GameObject::FindObjectOfType<Map>();
    engine::Vector3 at(0.f);
    if (map && !map->GetSpawnPoints(0).empty() && map->GetSpawnPoints(0).front())
        at = map->GetSpawnPoints(0).front()->position();
    else
        engine::Log::Warning("[SandboxGameManager] no map spawn point; the user starts at the origin");
    Vorl* user = SpawnVorl(at, 0, 0, true);
    // Without a user the match stays unloaded, and the countdown that would start it is never
    // launched.
    if (!user) return;
    user->SetPseudo("You");
    user->gameObject()->AddComponent<VorlJoystickController>();
    AddVorl(user);
    SetCurrentVorl(user);
    _hasGameLoaded = true;
    StartCoroutine(StartAfterCountdown());
}

engine::Routine SandboxGameManager::StartAfterCountdown() {
    if (countdownSeconds > 0.f) co_await engine::WaitForSeconds(countdownSeconds);
    GameStart();
}

void SandboxGameManager::GameStart() {
    BaseGameManager::GameStart();
    _hasGameStarted = true;
    SetMovable(true);
}

void SandboxGameManager::GameEnd(bool eaten, int position) {
    // Ends the match once: later calls return before the base class sees them, so the first result
    // stands.
    if (_hasGameEnded) return;
    _hasGameEnded = true;
    SetMovable(false);
    BaseGameManager::GameEnd(eaten, position);
}

Vorl* SandboxGameManager::SpawnBot(const engine::Vector3& at, int playerId, int level) {
    // The one id serves as both player id and layer index; the user already holds 0 for both.
    Vorl* bot = SpawnVorl(at, playerId, playerId, false);
    if (!bot) return nullptr;
    bot->SetLevel(level, false, 0.f);
    AddVorl(bot);
    return bot;
}

void SandboxGameManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    BaseGameManager::ProcessCapture(fob, vorlId);
    FallingObject* fo = fob ? fob->GetFallingObject() : nullptr;
    Vorl* vorl = GetVorl(vorlId);
    // Objects lost off the map (no vorl) score nothing.
    if (!fo || !vorl) return;
    // The record keeps the object's raw points, while the vorl receives the converted gain.
    captures.emplace_back(vorlId, fo->Points());
    const int gain = VorlRules::PointsForObject(fo->Points());
    vorl->AddXp(gain);
    vorl->AddPoints(gain);
}

void SandboxGameManager::ProcessKill(int killerVorlId, int victimVorlId) {
    Vorl* killer = GetVorl(killerVorlId);
    Vorl* victim = GetVorl(victimVorlId);
    // A victim already dead is skipped, so it enters neither the record nor the counters again.
    if (!killer || !victim || victim->IsDead()) return;
    kills.emplace_back(killerVorlId, victimVorlId);
    if (_currentVorl && killerVorlId == _currentVorl->PlayerId()) ++_killCount;
    if (_currentVorl && victimVorlId == _currentVorl->PlayerId()) ++_deathCount;
    victim->Die(true);
}

namespace {
void BuildSandbox(engine::Scene&) {
    engine::GameObject::Create("SandboxGameManager")->AddComponent<SandboxGameManager>();
    BuildTestMap();
}
const SceneEntry sandboxEntry(SANDBOX_SCENE, SANDBOX_SCENE_NAME, BuildSandbox);
}  // namespace

}  // namespace content::match
