/*
 * Runs the per-frame decision of each bot level on top of the shared steering. An Update first
 * checks that the match runs and the vorl exists, drops a target whose object is destroyed, then
 * spends the frame either following what it holds or picking something new, so a fresh pick is
 * first steered to on the next frame. Searches leave the chosen object in _lastFound and
 * TakeTarget copies it into targetObject, so no other search may come between the two. The extreme
 * level adds hunts of other vorls, which share changeTargetTimer with object targets.
 */
#include "game/match/bots/BotLevels.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Vorl.h"

namespace {

// An empty reference doesn't count as gone: the target then stays until its time runs out or it
// falls too low.
bool TargetGone(const engine::Ref<FallingObjectBehaviour>& targetObject) {
    FallingObjectBehaviour* fob = targetObject.get();
    return fob && fob->IsDestroyed();
}

}  // namespace

void BotVorlController::TakeNearOrFar(bool alwaysNear, float nearChance, const BotSteering::Hold& nearHold,
                                      const BotSteering::Hold& farHold) {
    // alwaysNear short-circuits the test, so such a bot makes no random draw here. If the search
    // finds nothing, target stays null and the next frame tries again.
    if (alwaysNear || engine::Random::value() < nearChance)
        TakeTarget(FindClosestTarget(), nearHold);
    else
        TakeTarget(FindFurthestTarget(), farHold);
}

void BotVorlController::WanderStep(bool& runAway, bool alwaysNear, float nearChance, const BotSteering::Hold& nearHold,
                                   const BotSteering::Hold& farHold, const BotSteering::Hold& fleeHold) {
    if (!MatchRunning(true)) return;
    Vorl* v = _vorl.get();
    if (!v) return;
    // Roaming steers by farTarget and leaves target alone, but restarts the shared
    // changeTargetTimer. A target held at death is therefore resumed on revival with whatever time
    // roaming left on the clock.
    if (v->IsDead()) {
        GoToFurthestTarget();
        return;
    }
    // Has to come before the test of target below, because following dereferences it without
    // another check.
    if (TargetGone(targetObject)) target = nullptr;
    if (target) {
        FollowTargetOrFlee(runAway, fleeHold);
        return;
    }
    TakeNearOrFar(alwaysNear, nearChance, nearHold, farHold);
}

void BotTimerEasy::Update() { WanderStep(runAway, false, 0.5f, NEAR_HOLD, FAR_HOLD, FLEE_HOLD); }

void BotTimerMedium::Awake() {
    BotVorlController::Awake();
    // Drawn once per bot, so its temperament holds for as long as the component lives instead of
    // changing with each pick.
    isOverAgressive = engine::Random::value() < OVER_AGRESSIVE_CHANCE;
}

void BotTimerMedium::Update() { WanderStep(runAway, isOverAgressive, 0.5f, NEAR_HOLD, FAR_HOLD, FLEE_HOLD); }

void BotTimerHard::Update() {
    if (!MatchRunning(true)) return;
    if (!_vorl) return;
    if (TargetGone(targetObject)) target = nullptr;
    if (!target) {
        TakeTarget(FindClosestTarget(), NEAR_HOLD);
        return;
    }
    // A true result means target has just been cleared, so going on to the step would dereference
    // null.
    if (DestroyTargetIfOutOfBounds()) return;
    MoveStep(target->position());
    if (TimerRunOut()) target = nullptr;
}

void BotTimerEvent::Update() {
    if (!MatchRunning(true)) return;
    if (!_vorl) return;
    if (TargetGone(targetObject)) target = nullptr;
    if (!target) {
        // A draw of 0.75 looks for a chest, one of 0.3 takes a near object. When no chest
        // qualifies, target stays null and the next frame draws again, so an event without chests
        // only delays the pick.
        if (engine::Random::value() > CHEST_DRAW_ABOVE)
            TakeTarget(FindNextChest(), HOLD);
        else
            TakeTarget(FindClosestTarget(), HOLD);
        return;
    }
    if (DestroyTargetIfOutOfBounds()) return;
    MoveStep(target->position());
    if (TimerRunOut()) target = nullptr;
}

engine::Transform* BotTimerEvent::FindNextChest() {
    _lastFound = nullptr;
    engine::Log::Info("<color=olive>[BotTimerEvent:FindNextChest] " + gameObject()->name() + " Looking for chest! </color>");
    BaseGameManager* m = BaseGameManager::Instance.get();
    Vorl* v = _vorl.get();
    std::vector<FallingObjectBehaviour*> chests;
    if (m) m->FallingObjectsGrid().Tagged(CHEST_TAG, chests);
    engine::Log::Info("<color=lime>[BotTimerEvent:FindNextChest] Found " + std::to_string(chests.size()) + " chests </color>");
    if (!v) return nullptr;
    // valid and sqr grow together, so an index picked from the distances also names the chest.
    std::vector<FallingObjectBehaviour*> valid;
    std::vector<float> sqr;
    for (FallingObjectBehaviour* fob : chests) {
        if (!fob->IsValidTarget(v->Level()) || !fob->GetTargetTransform()) continue;
        valid.push_back(fob);
        sqr.push_back(SqrDistanceTo(fob->GetTargetTransform()->position()));
    }
    // The nearest chest doesn't always win: with the nearest at squared distance 100 and a slack
    // of 300, a chest at 399 has the same chance.
    const int i = BotSteering::PickClosest(sqr);
    if (i < 0) return nullptr;
    _lastFound = valid[static_cast<size_t>(i)];
    engine::Transform* t = _lastFound->GetTargetTransform();
    engine::Log::Info("<color=lime>[BotTimerEvent:FindNextChest] GOING FOR CHEST " + t->gameObject()->name() + "</color>");
    return t;
}

void BotTimerExtreme::Awake() {
    BotVorlController::Awake();
    isOverAgressive = engine::Random::value() < OVER_AGRESSIVE_CHANCE;
}

// Unlike the object searches this has no random slack: the nearest living, strictly smaller vorl
// wins. On equal distances the first in the manager's list is kept. Returns null when no vorl
// qualifies.
Vorl* BotTimerExtreme::FindClosestVorl() {
    BaseGameManager* m = BaseGameManager::Instance.get();
    Vorl* self = _vorl.get();
    if (!m || !self) return nullptr;
    Vorl* best = nullptr;
    float bestSqr = 0;
    for (const auto& ref : m->CurrentVorls()) {
        Vorl* other = ref.get();
        if (!other || other == self || !(other->Size() < self->Size()) || other->IsDead()) continue;
        const float d = SqrDistanceTo(other->CurrentPosition());
        if (!best || d < bestSqr) {
            best = other;
            bestSqr = d;
        }
    }
    return best;
}

void BotTimerExtreme::Update() {
    if (!MatchRunning(true)) return;
    Vorl* v = _vorl.get();
    if (!v) return;
    if (TargetGone(targetObject)) target = nullptr;
    if (v->IsDead()) {
        GoToFurthestTarget();
        return;
    }
    BaseGameManager* m = BaseGameManager::Instance.get();
    // A running hunt comes before object targets. The two are never held together, since a hunt is
    // chosen only while target is null and is dropped when an object is taken instead.
    if (Vorl* hunted = targetVorl.get()) {
        if (!hunted->IsDead() && hunted->Size() < v->Size()) {
            MoveStep(hunted->CurrentPosition());
            if (!TimerRunOut()) return;
            const bool user = m && hunted == m->CurrentVorl();
            // agressiveTimer is the moment from which hunting is allowed again. A hunt of the user
            // that times out at 100 s with a rest of 12 blocks the next until the clock passes 112
            // s.
            agressiveTimer = Now() + (user ? REST_AFTER_USER : REST_AFTER_BOT).Draw();
        } else if (hunted->IsDead()) {
            agressiveTimer = Now() + REST_AFTER_DEAD.Draw();
        } else {
            // Reached when the prey lives but is no longer smaller, equal size included.
            agressiveTimer = Now() + REST_AFTER_GROWN.Draw();
        }
        targetVorl = nullptr;
        return;
    }
    if (target) {
        FollowTargetOrFlee(runAway, FLEE_HOLD);
        return;
    }
    // The timer starts at 0, so the first hunt may begin as soon as the game clock is past 0.
    if (BotSteering::TimerRunOut(agressiveTimer, Now())) targetVorl = FindClosestVorl();
    if (Vorl* found = targetVorl.get()) {
        // A closer object beats any hunt, the user's too: chasing a vorl across the city
        // starved the extreme bots, which then ended smaller than the hard ones.
        engine::Transform* c = FindClosestTarget();
        if (c && SqrDistanceTo(c->position()) < SqrDistanceTo(found->CurrentPosition())) {
            // Sets by hand what TakeTarget would, as the hold below serves both outcomes.
            // agressiveTimer isn't rearmed, so the next pick may hunt at once.
            target = c;
            targetObject = _lastFound;
            targetVorl = nullptr;
        }
        changeTargetTimer = Now() + HUNT_HOLD.Draw();
        return;
    }
    // Always a near object: the far picks (three in ten) cost the extreme bots more than
    // the hunts gained them.
    TakeTarget(FindClosestTarget(), NEAR_HOLD);
}
