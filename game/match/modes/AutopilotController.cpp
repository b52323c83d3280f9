#include "game/match/modes/AutopilotController.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/core/Math.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/Vorl.h"

namespace {
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
// Distance between the rims of two vorls (negative when they overlap).
float RimGap(const Vorl& a, const Vorl& b) {
    return FlatDistance(a.CurrentPosition(), b.CurrentPosition()) - a.Size() * 0.5f - b.Size() * 0.5f;
}
}  // namespace

void AutopilotController::Start() {
    BotTimerHard::Start();
    // The brain marks its vorl as a bot; this one is still the user's.
    if (Vorl* v = GetVorl()) v->SetIsBot(false);
}

Vorl* AutopilotController::PreyInReach() const {
    BaseGameManager* m = BaseGameManager::Instance.get();
    const Vorl* self = _vorl.get();
    if (!m || !self || self->IsDead()) return nullptr;
    Vorl* best = nullptr;
    float bestGap = std::numeric_limits<float>::max();
    for (const auto& ref : m->CurrentVorls()) {
        Vorl* other = ref.get();
        if (!other || other == self || other->IsDead()) continue;
        if (!(other->Size() < self->Size() * PREY_SIZE_RATIO)) continue;
        const float gap = RimGap(*self, *other);
        if (gap < HUNT_REACH && gap < bestGap) {
            best = other;
            bestGap = gap;
        }
    }
    return best;
}

Vorl* AutopilotController::DangerClose() const {
    BaseGameManager* m = BaseGameManager::Instance.get();
    const Vorl* self = _vorl.get();
    if (!m || !self || self->IsDead()) return nullptr;
    for (const auto& ref : m->CurrentVorls()) {
        Vorl* other = ref.get();
        if (!other || other == self || other->IsDead()) continue;
        // A weak opponent swallows nothing; a bigger one only when it is much bigger.
        if (other->VorlMode() == Vorl::VorlModeEnum::WeakOpponentMode) continue;
        if (other->Size() > self->Size() * DANGER_SIZE_RATIO && RimGap(*self, *other) < DANGER_REACH) return other;
    }
    return nullptr;
}

void AutopilotController::ScanPrizes() {
    _prizes.clear();
    BaseGameManager* m = BaseGameManager::Instance.get();
    if (!m) return;
    // From the grid's tag lists, not a walk of the whole city; merged in the set's order
    // (by instance id), so that ties go as they always did.
    std::vector<FallingObjectBehaviour*> chests, powerUps, all;
    m->FallingObjectsGrid().Tagged(BotTimerEvent::CHEST_TAG, chests);
    m->FallingObjectsGrid().Tagged(POWER_UP_TAG, powerUps);
    std::merge(chests.begin(), chests.end(), powerUps.begin(), powerUps.end(), std::back_inserter(all), ByInstanceId());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (FallingObjectBehaviour* fob : all) _prizes.emplace_back(fob);
}

FallingObjectBehaviour* AutopilotController::PrizeToTake() {
    const Vorl* self = _vorl.get();
    if (!self || self->IsDead()) return nullptr;
    if (BotSteering::TimerRunOut(_nextScan, Now())) {
        ScanPrizes();
        _nextScan = Now() + PRIZE_SCAN_INTERVAL;
    }
    const bool normal = self->VorlMode() == Vorl::VorlModeEnum::NormalMode;
    // Chests count only in the event match; elsewhere they are scenery.
    const bool eventMatch = GameModeManager::Instance() && GameModeManager::Instance()->IsModeEvent();
    BaseGameManager* m = BaseGameManager::Instance.get();
    FallingObjectBehaviour* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& ref : _prizes) {
        FallingObjectBehaviour* fob = ref.get();
        if (!fob || fob->IsDestroyed() || !fob->gameObject()->activeInHierarchy()) continue;
        FallingObject* fo = fob->GetFallingObject();
        engine::Transform* t = fob->GetTargetTransform();
        if (!fo || !t || !fob->IsValidTarget(self->Level())) continue;
        const engine::Vector3 at = t->position();
        const float d = FlatDistance(at, self->CurrentPosition());
        // A chest counts wherever it is; a power-up only near, and only when it can start a chase.
        const bool chest = fo->HasObjectTag(BotTimerEvent::CHEST_TAG);
        if (chest && !eventMatch) continue;
        if (!chest && (!normal || d - self->Size() * 0.5f > POWER_UP_REACH)) continue;
        float score = d;
        if (chest && m) {
            // A race for a chest that an opponent will reach first is lost: take the one
            // with the best lead over the nearest opponent.
            float rival = std::numeric_limits<float>::max();
            for (const auto& other : m->CurrentVorls())
                if (other && other.get() != self && !other->IsDead())
                    rival = std::min(rival, FlatDistance(at, other->CurrentPosition()));
            score = d - rival;
        }
        if (score < bestScore) {
            best = fob;
            bestScore = score;
        }
    }
    return best;
}

bool AutopilotController::ChasePrey() {
    const float now = Now();
    Vorl* prey = _prey.get();
    if (prey && (prey->IsDead() || !(prey->Size() < _vorl->Size() * PREY_SIZE_RATIO))) prey = nullptr;
    if (prey && BotSteering::TimerRunOut(_huntEnds, now)) {
        // Too quick to catch: leave it and rest a while before the next hunt.
        _restEnds = now + HUNT_REST;
        prey = nullptr;
    }
    if (!prey && BotSteering::TimerRunOut(_restEnds, now)) {
        prey = PreyInReach();
        if (prey) _huntEnds = now + HUNT_GIVE_UP;
    }
    _prey = prey;
    if (!prey) return false;
    MoveStep(prey->CurrentPosition());
    return true;
}

void AutopilotController::Update() {
    if (!MatchRunning(true)) return;
    Vorl* v = _vorl.get();
    if (!v) return;
    if (!v->IsDead()) {
        if (Vorl* danger = DangerClose()) {
            // Straight away from it, a few steps further than the frame's step.
            const engine::Vector3 here = v->CurrentPosition();
            engine::Vector3 away = here - danger->CurrentPosition();
            away.y = 0;
            if (engine::Vec3::SqrMagnitude(away) < 1e-6f) away = {1, 0, 0};
            MoveStep(here + engine::Vec3::Normalized(away) * 10.f);
            target = nullptr;
            return;
        }
        if (FallingObjectBehaviour* prize = PrizeToTake()) {
            target = prize->GetTargetTransform();
            targetObject = prize;
            MoveStep(target->position());
            return;
        }
        if (ChasePrey()) {
            target = nullptr;
            return;
        }
    }
    BotTimerHard::Update();
}
