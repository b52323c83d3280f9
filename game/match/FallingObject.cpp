/*
 * Ties a swallowable object to the running match: enabling registers it with the manager,
 * disabling unregisters it, and its tags keep the manager's grid current. It also tells listeners
 * when the object starts or stops falling, once per change of state.
 */
#include "game/match/FallingObject.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObjectBehaviour.h"

void FallingObject::Start() {
    TagColliders();
    const auto& score = Tuning::Get<ScoreConfig>();
    // Only points from 1 to 18 are looked up; an object with 0 or 19 keeps the size it was set up
    // with.
    if (score.UseScore && _points >= 1 && _points <= 18) _sizeRequired = score.RequiredLevel(_points);
}

void FallingObject::TagColliders() {
    const int ground = engine::LayerMask::NameToLayer(GROUND_LAYER);
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
        c->gameObject()->set_tag(TAG);
        if (ground >= 0) c->gameObject()->set_layer(ground);
    }
}

void FallingObject::ReturnToGround() {
    TagColliders();
    // Listeners are told before the flag is cleared, because the call ignores a state equal to the
    // current one. The assignment below is still needed: without listeners the call returns before
    // storing anything.
    RaiseFallingStateChanged(false);
    _isFalling = false;
}

void FallingObject::SetObjectTags(std::vector<std::string> tags) {
    _objectTags = std::move(tags);
    // The manager's grid files registered objects by tag.
    if (BaseGameManager* m = BaseGameManager::Instance.get())
        if (FallingObjectBehaviour* fob = GetComponent<FallingObjectBehaviour>()) m->FallingObjectsGrid().Retag(fob);
}

void FallingObject::OnEnable() {
    if (BaseGameManager::Instance) BaseGameManager::Instance->RegisterFallingObject(this);
}

void FallingObject::OnDisable() {
    BaseGameManager* manager = BaseGameManager::Instance.get();
    // After the match has ended, objects stay registered and keep their behaviour.
    if (manager && manager->HasGameEnded()) return;
    if (manager) manager->UnregisterFallingObject(this);
    // A pooled object is registered again when next enabled, so its old behaviour is removed,
    // after the unregistering that may still need it.
    if (_pooledObject)
        if (auto* fob = GetComponent<FallingObjectBehaviour>()) engine::GameObject::Destroy(fob);
}

bool FallingObject::HasObjectTag(const std::string& tag) const {
    return std::find(_objectTags.begin(), _objectTags.end(), tag) != _objectTags.end();
}

void FallingObject::RegisterFallingStateListener(IFallingStateListener* listener) {
    if (!listener) return;
    _hasListeners = true;
    // A listener that isn't an engine object gets an empty owner; it is never pruned as destroyed
    // and has to unregister itself.
    _fallingStateListeners.push_back({listener, engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(listener))});
}

void FallingObject::UnregisterFallingStateListener(IFallingStateListener* listener) {
    std::erase_if(_fallingStateListeners, [&](const Listener& l) { return l.listener == listener; });
}

void FallingObject::RaiseFallingStateChanged(bool state) {
    if (!_hasListeners || state == _isFalling) return;
    _isFalling = state;
    // A listener that is an engine object and has been destroyed is skipped, not called.
    std::erase_if(_fallingStateListeners, [](const Listener& l) { return l.owner.id().valid() && !l.owner; });
    // Iterating over a copy lets a listener register or unregister during its call. The owner is
    // checked again because an earlier listener may have destroyed a later one.
    auto snapshot = _fallingStateListeners;
    for (const Listener& l : snapshot)
        if (!l.owner.id().valid() || l.owner) l.listener->OnFallingStateChanged(state);
}
