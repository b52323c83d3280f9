/*
 * Moves objects into and out of a vorl's shaft by switching their physics layer, and reports kills
 * between vorls. TrySwallow marks an accepted object with the player's id and puts it on the enter
 * layer. OnTriggerExit then credits it, gives it up or puts it in _sinking, and FixedUpdate
 * settles those left in _sinking by their height. That id ties the steps together, so an object
 * since marked for another player is not credited here.
 */
#include "game/match/VorlTrigger.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/Vorl.h"
#include "game/match/VorlRules.h"

namespace {
// Depth under the ground from which an object let go by the trigger counts as swallowed.
constexpr float RELEASED_BELOW_GROUND = 0.5f;

// A negative result is kept by the callers as "no layer"; the swallow and release code test for it
// before using the value.
int ResolveLayer(const std::string& name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer < 0) engine::Log::Error("VorlTrigger: unknown layer \"" + name + "\"");
    return layer;
}
}  // namespace

void VorlTrigger::Awake() {
    _layerOnEnter = ResolveLayer(references.layerOnEnter);
    _layerOnExit = ResolveLayer(references.layerOnExit);
}

void VorlTrigger::SetLayerOnEnter(const std::string& layerName) { _layerOnEnter = ResolveLayer(layerName); }

// Looks two parents up and caches what it finds. While nothing is found, each call searches again.
Vorl* VorlTrigger::ParentVorl() {
    if (!_parentVorl) {
        engine::Transform* p = transform()->parent();
        engine::Transform* pp = p ? p->parent() : nullptr;
        if (pp) _parentVorl = pp->gameObject()->GetComponent<Vorl>();
    }
    return _parentVorl.get();
}

bool VorlTrigger::IsVorlCorked() const {
    engine::Transform* p = transform()->parent();
    engine::Transform* pp = p ? p->parent() : nullptr;
    if (!pp) return false;
    // This method is const and cannot fill the cache, so it does its own lookup until ParentVorl
    // has run.
    const Vorl* vorl = _parentVorl ? _parentVorl.get() : pp->gameObject()->GetComponent<Vorl>();
    return vorl && (vorl->Corked || vorl->VorlMode() == Vorl::VorlModeEnum::WeakOpponentMode);
}

// Runs on stay as well as on enter, so an object too large at first is taken once SetMinimumSize
// has raised the limit, without having to leave the trigger.
void VorlTrigger::TrySwallow(engine::Collider* other) {
    if (disableAutoRun) disableAutoRun();
    if (IsVorlCorked() || !other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag(references.targetTag)) return;
    // An object already falling into some vorl is not taken by another.
    if (go->layer() != _layerOnExit || _layerOnEnter < 0) return;
    FallingObject* fo = go->GetComponentInParent<FallingObject>();
    if (!fo || _currentSize < fo->SizeRequired()) return;
    Vorl* vorl = ParentVorl();
    // Buildings and other see-through objects stay standing in chase mode.
    if (vorl && vorl->VorlMode() == Vorl::VorlModeEnum::ChaseMode && fo->CanBeTransparent()) return;
    fo->RaiseFallingStateChanged(true);
    // Leaving the exit layer makes later stay calls fail the layer test above, so one capture is
    // not announced again each physics step.
    go->set_layer(_layerOnEnter);
    if (vorl)
        if (auto* fob = fo->GetComponent<FallingObjectBehaviour>()) {
            fob->MarkFallingInto(vorl->PlayerId());
            // Captured again, the object will get a new exit event, so the pending watch from the
            // previous one is dropped.
            std::erase(_sinking, engine::Ref<FallingObjectBehaviour>(fob));
        }
}

void VorlTrigger::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag(references.targetTag)) return;
    if (FallingObject* fo = go->GetComponentInParent<FallingObject>()) {
        fo->RaiseFallingStateChanged(false);
        if (auto* fob = fo->GetComponent<FallingObjectBehaviour>()) {
            Vorl* vorl = ParentVorl();
            // Let go below the ground, it has fallen into this shaft: it is this vorl's now,
            // not later when it reaches the floor under the map. Above it, it was not swallowed.
            const float y = fo->transform()->position().y;
            // The height decides the outcome: below -0.5 an object of this vorl is credited, at 0
            // or above the mark is cleared, and in between it is watched. At -0.3, for example, it
            // goes into _sinking, once only.
            const bool ours = vorl && fob->FallingInto() == vorl->PlayerId();
            if (y < -RELEASED_BELOW_GROUND && ours)
                fob->OnShaftBottom(vorl->PlayerId());
            else if (y >= 0.f)
                fob->MarkFallingInto(-1);
            else if (ours && std::find(_sinking.begin(), _sinking.end(), engine::Ref<FallingObjectBehaviour>(fob)) == _sinking.end())
                _sinking.emplace_back(fob);
        }
    }
    // Back on the exit layer, the object passes the layer test in TrySwallow again and can be
    // captured anew.
    if (_layerOnExit >= 0) go->set_layer(_layerOnExit);
}

void VorlTrigger::FixedUpdate() {
    if (_sinking.empty()) return;
    Vorl* vorl = ParentVorl();
    const int id = vorl ? vorl->PlayerId() : -1;
    std::vector<engine::Ref<FallingObjectBehaviour>> watched;
    // The list is swapped out so that the loop can put undecided objects back into _sinking
    // without disturbing its own iteration.
    watched.swap(_sinking);
    for (const auto& ref : watched) {
        FallingObjectBehaviour* fob = ref.get();
        // Taken again by a trigger, swallowed, or gone: nothing left to watch.
        if (!fob || fob->IsDestroyed() || id < 0 || fob->FallingInto() != id) continue;
        const float y = fob->transform()->position().y;
        if (y < -RELEASED_BELOW_GROUND) fob->OnShaftBottom(id);
        else if (y >= 0.f) fob->MarkFallingInto(-1);
        else _sinking.push_back(ref);
    }
}

// Tested on stay because the cores touch before the smaller vorl is fully inside. The other vorl's
// core may run the same test with the roles swapped, but the size comparison lets only one of them
// through.
void VorlCore::OnTriggerStay(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(CORE_TAG)) return;
    Vorl* killer = GetComponentInParent<Vorl>();
    Vorl* victim = other->gameObject()->GetComponentInParent<Vorl>();
    // Both must be alive, so a vorl already dead is neither killed again nor able to kill.
    if (!killer || !victim || killer == victim || killer->IsDead() || victim->IsDead()) return;
    const float distance = engine::Vec3::Distance(killer->transform()->position(), victim->transform()->position());
    if (!VorlRules::IsInsideKiller(killer->Size(), victim->Size(), distance)) return;
    if (BaseGameManager::Instance) BaseGameManager::Instance->ProcessKill(killer->PlayerId(), victim->PlayerId());
}

void VorlCrown::Update() {
    if (references.crownTransform)
        references.crownTransform->Rotate(engine::Vec3::up, references.rotationSpeed * engine::Time::deltaTime(), false);
}

// Lifts the crown as it grows: ratio 0.5 gives height 7.5 and scale 1.8. The clamp keeps ratios
// above 1, which the power path can produce, at height 15 and scale 3.25.
void VorlCrown::SetSize(float ratio) {
    const float r = engine::Mathf::Clamp01(ratio);
    transform()->set_localPosition(engine::Vec3::Lerp(engine::Vec3::zero, engine::Vector3(0, 15, 0), r));
    transform()->set_localScale(engine::Vec3::one * engine::Mathf::Lerp(0.35f, 3.25f, r));
}
