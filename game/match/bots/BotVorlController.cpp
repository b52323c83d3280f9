/*
 * Turns a choice of target into motion for the bot levels. A search asks the manager's grid for
 * candidates, picks one at random and remembers its behaviour; TakeTarget then stores both with a
 * give-up time, and MoveStep writes the transform directly each frame. Live targets and dead
 * roaming use separate references but one timer, changeTargetTimer. Distances are compared squared
 * throughout, so slacks and thresholds are squared units too.
 */
#include "game/match/bots/BotVorlController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/foundation/MathUtils.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/foundation/Tuning.h"
#include "game/match/Vorl.h"
#include "game/match/VorlRules.h"

namespace BotSteering {

float Hold::Draw() const { return engine::Random::Range(min, max); }

// The first pass finds the minimum, the second collects what lies within the slack of it. Because
// the slack is squared, it means less with distance: at 350, a nearest object 10 units away lets
// in others up to about 21 units, one 100 units away only up to about 102.
int PickClosest(const std::vector<float>& sqr) {
    if (sqr.empty()) return -1;
    size_t best = 0;
    for (size_t i = 1; i < sqr.size(); ++i)
        if (sqr[i] < sqr[best]) best = i;
    const float slack = static_cast<float>(engine::Random::Range(200, 500));
    std::vector<int> list;
    for (size_t i = 0; i < sqr.size(); ++i)
        if (sqr[i] < sqr[best] + slack) list.push_back(static_cast<int>(i));
    // Not only a formality: an infinite or NaN minimum fails the comparison with itself and leaves
    // the list empty, and the draw below needs at least one entry.
    if (list.empty()) return -1;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Mirrors PickClosest, but the float arguments select a real-valued draw. An entry exactly the
// slack below the maximum is left out.
int PickFurthest(const std::vector<float>& sqr) {
    if (sqr.empty()) return -1;
    size_t best = 0;
    for (size_t i = 1; i < sqr.size(); ++i)
        if (sqr[i] > sqr[best]) best = i;
    const float slack = engine::Random::Range(150.f, 500.f);
    std::vector<int> list;
    for (size_t i = 0; i < sqr.size(); ++i)
        if (sqr[i] > sqr[best] - slack) list.push_back(static_cast<int>(i));
    if (list.empty()) return -1;
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The height difference uses up part of the step although the height is then restored. From (0,
// 10, 0) to (3, 6, 0) with maxDelta 2.5 the full step reaches (1.5, 8, 0), so the result is (1.5,
// 10, 0): 1.5 units of ground, not 2.5.
engine::Vector3 StepTowards(const engine::Vector3& from, const engine::Vector3& to, float maxDelta) {
    const engine::Vector3 q = engine::Vec3::MoveTowards(from, to, maxDelta);
    return {q.x, from.y, q.z};
}

bool SamePosition(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Vec3::SqrMagnitude(a - b) < 9.99999944e-11f;
}

}  // namespace BotSteering

void BotVorlController::Start() {
    // Done in Start, so code that runs before it can't rely on the bot mark.
    if (Vorl* v = _vorl.get()) v->SetIsBot(true);
    _cachedTransform = transform();
}

float BotVorlController::Now() { return engine::Time::time(); }

bool BotVorlController::MatchRunning(bool testPause) {
    // Without a manager there is no match, so bots stand still. With testPause false a paused
    // match still counts as running.
    BaseGameManager* m = BaseGameManager::Instance.get();
    if (!m || !m->HasGameStarted() || m->HasGameEnded()) return false;
    return !(testPause && m->GameIsPaused);
}

engine::Vector3 BotVorlController::Position() const {
    // The fallback covers calls made before Start has filled the cache.
    engine::Transform* t = _cachedTransform ? _cachedTransform.get() : transform();
    return t->position();
}

float BotVorlController::SqrDistanceTo(const engine::Vector3& p) const {
    return engine::Vec3::SqrMagnitude(p - Position());
}

engine::Transform* BotVorlController::Find(bool closest) {
    // Cleared first, so a failed search can't leave the previous object to be paired with a new
    // target.
    _lastFound = nullptr;
    BaseGameManager* m = BaseGameManager::Instance.get();
    Vorl* v = _vorl.get();
    if (!m || !v) return nullptr;
    std::vector<FallingObjectBehaviour*> candidates;
    std::vector<float> sqr;
    // Only the objects near the closest (or the furthest) one can be picked: the grid finds
    // them, with the same slack drawn at the same moment, in the same order as a walk of the
    // whole set would.
    if (closest)
        m->FallingObjectsGrid().Closest(
            Position(), v->Level(), [] { return static_cast<float>(engine::Random::Range(200, 500)); }, candidates, sqr);
    else
        m->FallingObjectsGrid().Furthest(
            Position(), v->Level(), [] { return engine::Random::Range(150.f, 500.f); }, candidates, sqr);
    if (candidates.empty()) return nullptr;
    // The upper bound is exclusive, and the empty list has been ruled out above. This draw follows
    // the slack draw inside the grid; swapping them would change the picks for a given random
    // sequence.
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    _lastFound = candidates[static_cast<size_t>(pick)];
    return _lastFound->GetTargetTransform();
}

engine::Transform* BotVorlController::FindClosestTarget() { return Find(true); }
engine::Transform* BotVorlController::FindFurthestTarget() { return Find(false); }

// A null t still clears target, but leaves targetObject and the timer as they were. With the clock
// at 40 and a hold that draws 7, the target is given up once the clock passes 47.
bool BotVorlController::TakeTarget(engine::Transform* t, const BotSteering::Hold& hold) {
    target = t;
    if (!t) return false;
    targetObject = _lastFound;
    changeTargetTimer = Now() + hold.Draw();
    return true;
}

void BotVorlController::SetDirection(const engine::Vector3& dir) {
    Vorl* v = _vorl.get();
    // A step of zero (a paused clock) keeps the heading instead of snapping it round.
    if (!v || (dir.x == 0.f && dir.z == 0.f)) return;
    const float angle = MathUtils::Vector2ToAngle(engine::Vector2(-dir.x, dir.z));
    v->SetRotation(engine::Quat::Euler(0.f, angle, 0.f));
}

engine::Vector3 BotVorlController::MoveStep(const engine::Vector3& p) {
    Vorl* v = _vorl.get();
    const engine::Vector3 current = Position();
    if (!v) return current;
    const GeneralConfig& general = Tuning::Get<GeneralConfig>();
    const float m = VorlRules::SpeedModifier(v->Level(), general.ModifySpeed, general.StartSpeedModifier,
                                             general.EndSpeedModifier);
    // Scaling by the frame time keeps the speed independent of the frame rate. With a modifier of
    // 1, a 0.02 s frame, speed 0.5 and sensitivity 9, the step is 0.09 units.
    const float maxDelta = m * (engine::Time::deltaTime() * v->Speed() * _sensitivity);
    const engine::Vector3 next = BotSteering::StepTowards(current, p, maxDelta);
    SetDirection(next - current);
    (_cachedTransform ? _cachedTransform.get() : transform())->set_position(next);
    return next;
}

void BotVorlController::FollowTargetOrFlee(bool& runAway, const BotSteering::Hold& fleeHold) {
    if (DestroyTargetIfOutOfBounds()) return;
    MoveStep(target->position());
    // Tested before the flight check, so a flight that ends beside another vorl starts a new one
    // in the same frame.
    if (TimerRunOut()) {
        target = nullptr;
        runAway = false;
    }
    if (AreVorlAround() && !runAway) {
        // When no far object is found TakeTarget has already cleared target. runAway stays false,
        // so the level picks afresh next frame and may still flee.
        if (!TakeTarget(FindFurthestTarget(), fleeHold)) return;
        runAway = true;
    }
}

bool BotVorlController::DestroyTargetIfOutOfBounds() {
    engine::Transform* t = target.get();
    // A target at exactly -300 is still kept. The false result for a null target doesn't mean that
    // target can be used: callers test it first.
    if (!t || t->position().y >= BotSteering::OUT_OF_BOUNDS_HEIGHT) return false;
    if (FallingObjectBehaviour* fob = targetObject.get()) fob->ForceDisableObject();
    target = nullptr;
    return true;
}

// Unlike a normal pick, the first step is taken in the frame that finds the object. If nothing is
// found the timer is left alone and the search repeats on the next call.
void BotVorlController::GoToFurthestTarget() {
    if (!farTarget) {
        farTarget = FindFurthestTarget();
        if (farTarget) changeTargetTimer = Now() + BotSteering::DEAD_ROAM_HOLD;
    }
    if (!farTarget) return;
    MoveStep(farTarget->position());
    if (TimerRunOut()) farTarget = nullptr;
}

bool BotVorlController::AreVorlAround() {
    BaseGameManager* m = BaseGameManager::Instance.get();
    Vorl* self = _vorl.get();
    if (!m || !self) return false;
    const engine::Vector3 here = Position();
    for (const auto& ref : m->CurrentVorls()) {
        Vorl* other = ref.get();
        // A smaller neighbour counts as much as a bigger one; only equal size is ignored.
        if (!other || other == self || other->IsDead() || other->Size() == self->Size()) continue;
        // The distance includes height, and the limit is strict: 4.9 units gives 24.01 and counts,
        // exactly 5 gives 25 and doesn't.
        if (engine::Vec3::SqrMagnitude(other->transform()->position() - here) < BotSteering::AROUND_SQR_DISTANCE)
            return true;
    }
    return false;
}
