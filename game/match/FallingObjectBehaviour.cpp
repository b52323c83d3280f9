#include "game/match/FallingObjectBehaviour.h"

#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/BaseGameManager.h"
#include "game/match/FallingObject.h"
#include "game/match/Vorl.h"

namespace {
engine::Routine AfterSeconds(float seconds, std::function<void()> fn) {
    co_await engine::WaitForSeconds(seconds);
    fn();
}
}  // namespace

void FallingObjectBehaviour::Awake() {
    _cachedTransform = transform();
    _fallingObject = GetComponent<FallingObject>();
}

void FallingObjectBehaviour::OnDestroy() {
    if (_gameManager) _gameManager->RemoveFallingObject(this);
}

void FallingObjectBehaviour::SetGameManager(BaseGameManager* manager) { _gameManager = manager; }
void FallingObjectBehaviour::SetFallingObject(FallingObject* fo) { _fallingObject = fo; }
FallingObject* FallingObjectBehaviour::GetFallingObject() const { return _fallingObject.get(); }

void FallingObjectBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* g = other->gameObject();
    const bool bottom = g->CompareTag(BOTTOM_TAG);
    // Under the bottom without having touched it (a step that jumped it, a shaft grown
    // around the object): it has passed it all the same.
    const bool below = g->CompareTag(DESTROY_TAG);
    if (!bottom && !below) return;
    Vorl* vorl = g->GetComponentInParent<Vorl>();
    if (!vorl) return;
    if (below) _underBottomOf = vorl->PlayerId();
    if (bottom || _fallingInto == vorl->PlayerId()) OnShaftBottom(vorl->PlayerId());
}

void FallingObjectBehaviour::OnShaftBottom(int vorlId) {
    if (_isDestroyed) return;
    _vorlId = vorlId;
    // Credited as it passes the bottom: waiting for the destroy trigger lost the objects
    // that never left it cleanly (stuck, or put back on the ground layer on the way).
    _creditAtBottom = true;
    DisableObject();
    _creditAtBottom = false;
}

void FallingObjectBehaviour::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag(DESTROY_TAG)) return;
    _underBottomOf = -1;
    DisableObject();
}

void FallingObjectBehaviour::MarkFallingInto(int vorlId) {
    _fallingInto = vorlId;
    // Taken by a shaft whose bottom it already lies under (swept up below the ground).
    if (vorlId != -1 && vorlId == _underBottomOf) OnShaftBottom(vorlId);
}

bool FallingObjectBehaviour::IsValidTarget(int level) const {
    FallingObject* fo = _fallingObject.get();
    if (_isDestroyed || !fo) return false;
    if (fo->BotSizeRequired() <= 4 && _cachedTransform && _cachedTransform->position().y > 2.5f) return false;
    return level >= fo->BotSizeRequired();
}

void FallingObjectBehaviour::ReportCapture(bool atBottom) {
    if (!_gameManager) return;
    // Fell into a shaft and left play without passing its bottom: still that vorl's.
    if (_vorlId == -1 && _fallingInto != -1) _vorlId = _fallingInto;
    FallingObject* fo = _fallingObject.get();
    if (_vorlId != -1 || _fallingInto != -1)
        _gameManager->CountSwallow(fo ? fo->SizeRequired() : 0, atBottom, _gameManager->GetVorl(_vorlId) != nullptr);
    _gameManager->ProcessCapture(this, _vorlId);
}

void FallingObjectBehaviour::DoDisableObject() {
    if (_isDestroyed) return;
    _isDestroyed = true;
    ReportCapture(_creditAtBottom);
    StartCoroutine(AfterSeconds(DELAY_TO_DESTROY, [this] { DestroyObject(); }));
}

void FallingObjectBehaviour::DoForceDisableObject() {
    if (_isDestroyed) return;
    _isDestroyed = true;
    ReportCapture(false);
    DestroyObject();
}

// ---- DeactivableFallingObject

void DeactivableFallingObject::Awake() {
    FallingObjectBehaviour::Awake();
    _rigid = GetComponent<engine::Rigidbody>();
}

void DeactivableFallingObject::OnEnable() {
    _isDestroyed = false;
    _vorlId = -1;
    _fallingInto = -1;
    _underBottomOf = -1;
    if (!_rigid) _rigid = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* rb = _rigid.get()) {
        rb->set_velocity(engine::Vec3::zero);
        rb->set_angularVelocity(engine::Vec3::zero);
    }
    if (FallingObject* fo = _fallingObject.get()) fo->ReturnToGround();
}

void DeactivableFallingObject::DestroyObject() { gameObject()->SetActive(false); }

// ---- DestroyableFallingObject

void DestroyableFallingObject::DestroyObject() { engine::GameObject::Destroy(gameObject()); }

// ---- RespawnableFallingObject

void RespawnableFallingObject::Start() {
    _savedPosition = transform()->position();
    _savedRotation = transform()->rotation();
}

void RespawnableFallingObject::DestroyObject() {
    // The object stays where it is meanwhile; only its return is scheduled.
    StartCoroutine(AfterSeconds(DELAY_TO_RESPAWN, [this] { Respawn(); }));
}

void RespawnableFallingObject::Respawn() {
    _isDestroyed = false;
    _fallingInto = -1;
    _underBottomOf = -1;
    // Local on purpose: the saved pose was taken on the unrotated map root.
    transform()->set_localPosition(_savedPosition);
    transform()->set_localRotation(_savedRotation);
    if (auto* rb = GetComponentInChildren<engine::Rigidbody>(true)) {
        rb->set_velocity(engine::Vec3::zero);
        rb->set_angularVelocity(engine::Vec3::zero);
    }
    if (FallingObject* fo = _fallingObject.get()) fo->ReturnToGround();
}

// ---- EventFallingObject

void EventFallingObject::Init() {
    if (DefaultParticleSystem) DefaultParticleSystem->transform()->SetParent(nullptr, true);
}

void EventFallingObject::HaveBeenEaten() {
    if (!DefaultParticleSystem) return;
    for (auto* ps : DefaultParticleSystem->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->Stop();
        ps->loop = false;
        ps->Play();
    }
}
