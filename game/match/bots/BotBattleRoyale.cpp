/*
 * Steers a bot that alternates between collecting objects and hunting smaller vorls, growing
 * bolder with time. Update drives it: with no goal it tries SetTargetVorl and also takes an
 * object, and with one it moves a step and drops the goal once reached, timed out or no longer
 * valid. A hunted vorl takes precedence over an object. The bots share nbTargetPlayer, the number
 * of hunts aimed at the user, so hunts must end through EndHunt to keep it right.
 */
#include "game/match/bots/BotBattleRoyale.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Vorl.h"

int BotBattleRoyale::nbTargetPlayer = 0;
engine::Ref<BaseGameManager> BotBattleRoyale::_countedMatch;

void BotBattleRoyale::Awake() {
    BotVorlController::Awake();
    _sensitivity = 10;
    _timeStart = Now();
    // A hunt of the user still running when the last match ended was never taken off
    // the count; without this, a count left at 2 would keep every later match's bots
    // from ever preferring the user.
    if (engine::Ref<BaseGameManager> match(BaseGameManager::Instance.get()); match != _countedMatch) {
        _countedMatch = match;
        nbTargetPlayer = 0;
    }
}

bool BotBattleRoyale::IsUser(const Vorl* v) const {
    BaseGameManager* m = BaseGameManager::Instance.get();
    return v && m && v == m->CurrentVorl();
}

// Rises linearly from 0 when the bot wakes to 1 after FULL_AGGRESSIVITY_SECONDS, then stays there.
float BotBattleRoyale::GetAggressivityRatio() const {
    return std::min(1.f, (Now() - _timeStart) / FULL_AGGRESSIVITY_SECONDS);
}

void BotBattleRoyale::EndHunt() {
    // _huntingUser remembers whether this bot was counted, so calling EndHunt twice takes off only
    // one.
    if (_huntingUser) --nbTargetPlayer;
    _huntingUser = false;
    targetVorl = nullptr;
}

void BotBattleRoyale::SetTargetVorl() {
    EndHunt();
    const float a = GetAggressivityRatio();
    // A timer of 0 means not armed: the first call only draws a delay, later calls wait for it,
    // and the one after it expires resets the timer and searches. Each search therefore costs a
    // fresh delay.
    if (agressiveTimer == 0) {
        agressiveTimer = Now() + ARM_DELAY.Draw();
        return;
    }
    if (agressiveTimer - Now() > 0) return;
    agressiveTimer = 0;
    // These bounds are squared distances. At ratio 0 the reach is about 14 to 22 units, at ratio 1
    // about 141 to 2236.
    const float lo = engine::Mathf::Lerp(200.f, 20000.f, a);
    const float hi = engine::Mathf::Lerp(500.f, 5000000.f, a);
    const float u = engine::Random::value();
    const float r = engine::Random::Range(lo, hi);
    targetVorl = FindClosestVorl(u > a, r);
    if (targetVorl && IsUser(targetVorl.get())) {
        ++nbTargetPlayer;
        _huntingUser = true;
        changeTargetTimer = Now() + engine::Mathf::Lerp(5.f, 30.f, a);
    } else {
        changeTargetTimer = Now() + BOT_HUNT_HOLD.Draw();
    }
}

// distanceMax is squared too, and 0 or less means no limit. Returns null when no living, strictly
// smaller vorl is in reach.
Vorl* BotBattleRoyale::FindClosestVorl(bool targetPlayersPriorty, float distanceMax) {
    BaseGameManager* m = BaseGameManager::Instance.get();
    Vorl* self = _vorl.get();
    if (!m || !self) return nullptr;
    const bool priority = nbTargetPlayer < MAX_USER_HUNTERS && targetPlayersPriorty;
    Vorl* best = nullptr;
    float bestSqr = 0;
    for (const auto& ref : m->CurrentVorls()) {
        Vorl* other = ref.get();
        if (!other || other == self || !(other->Size() < self->Size()) || other->IsDead()) continue;
        const float d = SqrDistanceTo(other->transform()->position());
        if (distanceMax > 0 && d > distanceMax) continue;
        if (!best || d < bestSqr) {
            best = other;
            bestSqr = d;
            // With priority, the scan stops at the first non-bot that is nearer than the
            // candidates before it, even if a closer bot follows in the list.
            if (priority && !other->IsBot()) break;
        }
    }
    return best;
}

void BotBattleRoyale::Update() {
    if (!MatchRunning(false)) return;
    Vorl* v = _vorl.get();
    if (!v) return;
    if (v->IsDead()) {
        // Ending the hunt on death frees this bot's place in the shared count for another hunter.
        if (targetVorl || _huntingUser) EndHunt();
        return;
    }
    if (targetObject && targetObject->IsDestroyed()) target = nullptr;
    // A hunted vorl whose object is gone ends the hunt like a dead one.
    if (!targetVorl && _huntingUser) EndHunt();

    // Reached only between goals, so the hunt timer is looked at when an object has been finished,
    // not while the bot is heading for one.
    if (!targetVorl && !target) {
        SetTargetVorl();
        if (_firstTarget && engine::Random::Range(0.f, 1.f) < 0.5f)
            TakeTarget(FindFurthestTarget(), FIRST_FAR_HOLD);
        else
            TakeTarget(FindClosestTarget(), NEAR_HOLD);
        _firstTarget = false;
        return;
    }
    if (!targetVorl) {
        if (DestroyTargetIfOutOfBounds()) return;
        const engine::Vector3 goal = target->position();
        const engine::Vector3 next = MoveStep(goal);
        // Dropping the target here makes the next frame choose a new goal.
        if (TimerRunOut() || BotSteering::SamePosition(next, goal)) target = nullptr;
        return;
    }
    Vorl* hunted = targetVorl.get();
    // The size is checked again each frame because either vorl may have changed since the hunt
    // began; a prey that is no longer smaller ends it.
    if (!hunted->IsDead() && hunted->Size() < v->Size()) {
        const engine::Vector3 goal = hunted->transform()->position();
        const engine::Vector3 next = MoveStep(goal);
        if (!TimerRunOut() && !BotSteering::SamePosition(next, goal)) return;
    }
    EndHunt();
}
