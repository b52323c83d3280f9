// The timed match's power modes: frenzy, earned by three kills in normal mode, and
// chase, started by swallowing the power-up, during which every opponent is weak.
#include <utility>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "game/foundation/Tuning.h"
#include "game/match/TransparencyManager.h"
#include "game/match/UIFrenzyPanel.h"
#include "game/match/Vorl.h"
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/match/modes/defaultgame/UIManager.h"

using namespace engine;

namespace vorl::defaultgame {

namespace {
// Looked up afresh at each use, since the screen can disappear while a mode is waiting between
// frames.
UIFrenzyPanel* Panel() {
    UIManager* ui = UIManager::Instance.get();
    return ui ? ui->references.frenzyPanel.get() : nullptr;
}
void SeeThroughSweep(bool on) {
    if (TransparencyManager* t = TransparencyManager::Instance.get()) t->opponentChaseTransparencyMode = on;
}
}  // namespace

// Level 10 gives 5, level 5 gives 2.5 and so 2, level 7 gives 3.5 and so 4. Level 1 rounds to 0
// and the clamp lifts it to 1.
int GameManager::WeakOpponentLevel(int userLevel) {
    return Mathf::Clamp(Mathf::RoundToInt(static_cast<float>(userLevel) * 0.5f), Vorl::VORL_LEVEL_MIN,
                        Vorl::VORL_LEVEL_MAX);
}

void GameManager::CountFrenzyKill() {
    Vorl* user = _currentVorl.get();
    // Kills made in a power mode do not count toward the next frenzy.
    if (!user || user->VorlMode() != Vorl::VorlModeEnum::NormalMode || !Tuning::Get<BlackVorlConfig>().FrenzyModeEnabled)
        return;
    ++_frenzyKillStreak;
    // The panel is told the streak before it is reset, so over three kills it sees 1, 2 and 3, and
    // the next frenzy counts from 0 again.
    if (UIFrenzyPanel* panel = Panel()) panel->OnKilledOpponent(_frenzyKillStreak);
    if (_frenzyKillStreak >= NB_KILL_STREAK_FOR_FRENZY_MODE) {
        _frenzyKillStreak = 0;
        StartCoroutine(FrenzyModeCoroutine());
    }
}

// Runs one frenzy from start to finish: switch the user over, drain the panel's bar frame by
// frame, then switch back. The mode is tested again here because CheatStartBlackvorl starts the
// routine without going through CountFrenzyKill.
Routine GameManager::FrenzyModeCoroutine() {
    Ref<Vorl> user(_currentVorl.get());
    if (!user || user->VorlMode() != Vorl::VorlModeEnum::NormalMode) co_return;
    const float length = Tuning::Get<BlackVorlConfig>().FrenzyModeTime;
    if (UIFrenzyPanel* panel = Panel()) {
        panel->gameObject()->SetActive(true);
        panel->OnStartFrenzyMode();
    }
    user->SetSpecialSkin(references.playerFrenzyModeSkin);
    user->SetMode(Vorl::VorlModeEnum::FrenzyMode);
    // The level number stays the same; it is passed again after SetMode so that the call runs with
    // the new mode in place. The return to normal mode below keeps the same order.
    user->SetLevel(user->Level(), true);
    ++_frenzyUse.count;
    const float started = Time::time();
    float remaining = length;
    // With a length of 8 seconds and 2 left, the bar is at 0.25. A length of zero or less skips
    // the loop, so the mode is counted but adds no waiting time.
    while (remaining > 0) {
        if (UIFrenzyPanel* panel = Panel()) panel->SetFillAmount(length > 0 ? remaining / length : 0.f);
        co_await NextFrame();
        remaining -= Time::deltaTime();
    }
    // Adds the time that really passed, which can exceed the configured length by part of the last
    // frame.
    _frenzyUse.seconds += Time::time() - started;
    if (UIFrenzyPanel* panel = Panel()) panel->OnEndFrenzyMode();
    // The user's vorl may have been destroyed during the waits, so the Ref is tested again before
    // it is touched.
    if (user) {
        user->SetMode(Vorl::VorlModeEnum::NormalMode);
        user->SetLevel(user->Level(), true);
    }
    SeeThroughSweep(false);
}

// Follows the same course as the frenzy but also weakens the opponents. It starts only from normal
// mode, so a chase asked for during a frenzy or another chase ends here without effect.
Routine GameManager::ChaseModeCoroutine() {
    Ref<Vorl> user(_currentVorl.get());
    if (!user || user->VorlMode() != Vorl::VorlModeEnum::NormalMode) co_return;
    const float length = Tuning::Get<BlackVorlConfig>().ChaseModeTime;
    user->SetSpecialSkin(references.playerChaseModeSkin);
    user->SetMode(Vorl::VorlModeEnum::ChaseMode);
    user->SetLevel(user->Level(), true);
    SeeThroughSweep(true);
    if (UIFrenzyPanel* panel = Panel()) panel->OnStartChaseMode();
    // Worked out once from the user's level at the start; levels gained during the chase do not
    // change it.
    const int weak = WeakOpponentLevel(user->Level());
    // Each opponent's own level, to give back when the chase ends. A dead one is changed
    // too, so that it comes back weak; it keeps its collapsed size meanwhile.
    std::vector<std::pair<Ref<Vorl>, int>> opponents;
    for (const Ref<Vorl>& v : _currentVorls) {
        if (!v || v.get() == user.get()) continue;
        // The level must be noted before SetLevel overwrites it, as this list is the only record
        // used to restore it.
        opponents.emplace_back(v, v->Level());
        v->SetSpecialSkin(references.opponentChaseModeSkin);
        v->SetMode(Vorl::VorlModeEnum::WeakOpponentMode);
        v->SetLevel(weak, true);
    }
    ++_chaseUse.count;
    const float started = Time::time();
    float remaining = length;
    while (remaining > 0) {
        if (UIFrenzyPanel* panel = Panel()) panel->SetFillAmount(length > 0 ? remaining / length : 0.f);
        co_await NextFrame();
        remaining -= Time::deltaTime();
    }
    _chaseUse.seconds += Time::time() - started;
    // Opponents destroyed meanwhile are skipped. The others return to the level they had before
    // the chase, whatever level they hold now: one that was at 9 and weakened to 4 goes back to 9.
    for (auto& [v, level] : opponents) {
        if (!v) continue;
        v->SetMode(Vorl::VorlModeEnum::NormalMode);
        v->SetLevel(level, true);
    }
    if (UIFrenzyPanel* panel = Panel()) panel->OnEndChaseMode();
    if (user) {
        user->SetMode(Vorl::VorlModeEnum::NormalMode);
        user->SetLevel(user->Level(), true);
    }
    SeeThroughSweep(false);
}

// Starts a frenzy when that mode is enabled and its panel is active, otherwise a chase if that is
// enabled. The routines still make their own mode check, so a call during a running power mode
// starts no second one.
void GameManager::CheatStartBlackvorl() {
    const BlackVorlConfig& power = Tuning::Get<BlackVorlConfig>();
    UIFrenzyPanel* panel = Panel();
    if (power.FrenzyModeEnabled && panel && panel->gameObject()->activeSelf()) {
        panel->CheatFrenzyMode();
        StartCoroutine(FrenzyModeCoroutine());
    } else if (power.ChaseModeEnabled) {
        if (panel) panel->CheatFrenzyMode();
        StartCoroutine(ChaseModeCoroutine());
    }
}

}  // namespace vorl::defaultgame
