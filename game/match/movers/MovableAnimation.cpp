/*
 * Moves a mover between following its path and falling as a physics body. Awake gathers the parts
 * and registers with the FallingObject, whose callback leads to OnVorlEnter, which drops the path,
 * or OnVorlExit, which may return to it. OnVorlExit and OnEnable share BackOnPath, so an escaped
 * mover and a reused one are restored in the same way. Without a spline adapter the switches
 * between kinematic and solid are skipped.
 */
#include "game/match/movers/MovableAnimation.h"

#include "engine/core/Random.h"
#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/movers/MovableSplineAdapter.h"

void MovableAnimation::Awake() {
    _splineAdapter = GetComponentInParent<MovableSplineAdapter>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _colliders.clear();
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) _colliders.emplace_back(c);
    // Needs the rigidbody and colliders gathered above. A mover with a spline adapter starts
    // kinematic with trigger colliders, one without starts solid.
    SetKinematic(static_cast<bool>(_splineAdapter));
    if (engine::Animator* animator = GetComponentInChildren<engine::Animator>(true)) {
        _animator = animator;
        _currentAnimation = animator->controller();
        _animatorTransform = animator->transform();
        if (engine::MeshRenderer* r = GetComponentInChildren<engine::MeshRenderer>(true))
            if (!r->GetComponent<MovableAnimationEnabler>()) r->gameObject()->AddComponent<MovableAnimationEnabler>();
    } else {
        _animatorTransform = transform();
    }
    if (FallingObject* fo = GetComponent<FallingObject>()) fo->RegisterFallingStateListener(this);
    // Until this is set OnEnable returns at once, so BackOnPath does not run on parts that were
    // not looked up yet.
    _awoken = true;
}

void MovableAnimation::OnEnable() {
    // Handed out again by its pool: on its path, kinematic, walking, whatever its last life was.
    if (!_awoken || !_splineAdapter) return;
    BackOnPath();
}

bool MovableAnimation::IsKinematic() const { return _rigidbody && _rigidbody->isKinematic(); }

void MovableAnimation::SetKinematic(bool s) {
    if (engine::Rigidbody* rb = _rigidbody.get()) rb->set_isKinematic(s);
    for (const auto& c : _colliders)
        if (c) c->set_isTrigger(s);
}

void MovableAnimation::SetAnimation(Controller controller) {
    // Remembered as well as played, because BackOnPath sets this controller again after a falling
    // animation has replaced it.
    _currentAnimation = std::move(controller);
    if (engine::Animator* a = _animator.get()) a->SetController(_currentAnimation);
}

void MovableAnimation::OnFallingStateChanged(bool b) {
    if (b) OnVorlEnter();
    else OnVorlExit();
}

void MovableAnimation::OnVorlEnter() {
    if (MovableSplineAdapter* adapter = _splineAdapter.get()) {
        SetKinematic(false);
        adapter->RemoveSpline();
    }
    // Goes straight to the animator and not through SetAnimation, so _currentAnimation still holds
    // the walk to come back to.
    if (!references.fallingAnimations.empty())
        if (engine::Animator* a = _animator.get())
            a->SetController(references.fallingAnimations[engine::Random::Range(
                0, static_cast<int>(references.fallingAnimations.size()))]);
}

void MovableAnimation::OnVorlExit() {
    // Height is read from the animator's transform, or from the mover's own when it has no
    // animator. At -0.4 the mover returns to its path; at -1 or -3 it stays a falling body.
    engine::Transform* at = _animatorTransform.get();
    // Below -1 it is going down the shaft; its swallowable behaviour takes it out of play.
    if (at && at->position().y <= ESCAPE_HEIGHT) return;
    BackOnPath();
}

void MovableAnimation::BackOnPath() {
    MovableSplineAdapter* adapter = _splineAdapter.get();
    if (adapter) {
        SetKinematic(true);
        if (engine::Rigidbody* rb = _rigidbody.get()) {
            // Clears the speed and spin gained in the fall, so that none of it is left for the
            // path.
            rb->set_velocity(engine::Vec3::zero);
            rb->set_angularVelocity(engine::Vec3::zero);
        }
    }
    if (engine::Animator* a = _animator.get()) {
        if (adapter) {
            // Reset first, restore second: RestoreSpline also places the mover on its path, and a
            // reset after it would overwrite that place.
            adapter->ResetMovablePosition();
            adapter->RestoreSpline();
        }
        a->SetController(_currentAnimation);
        if (engine::Transform* at = _animatorTransform.get()) {
            at->set_localPosition(engine::Vec3::zero);
            at->set_localRotation(engine::Quat::identity);
        }
    } else if (adapter) {
        adapter->RestoreSpline();
    }
}

void MovableAnimationEnabler::Awake() {
    _animator = GetComponentInParent<engine::Animator>();
    // Off from the start, so a mover that begins out of view does not animate until its renderer
    // is first seen.
    if (_animator) _animator->set_enabled(false);
}

void MovableAnimationEnabler::OnBecameVisible() {
    if (_animator) _animator->set_enabled(true);
}

void MovableAnimationEnabler::OnBecameInvisible() {
    if (_animator) _animator->set_enabled(false);
}
