/*
 * Small components that mostly make one random choice at Start and hand it to the parts beside
 * them. The mover ones pass paths, speeds and offsets to MovableSplineAdapter and controllers to
 * MovableAnimation, and an empty list leaves the object as it was. MovableRandomWalk also chooses
 * again on later enables, and RotateLoop works every frame.
 */
#include "game/match/movers/MovableHelpers.h"

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/movers/MovableAnimation.h"
#include "game/match/movers/MovableSplineAdapter.h"

void MovablePrespawn::Start() {
    auto* adapter = GetComponent<MovableSplineAdapter>();
    if (!adapter || references.splines.empty()) return;
    adapter->SetInitialPosition(engine::Random::Range(0.f, 1.f));
    adapter->SetXOffset(engine::Random::Range(-5.f, 5.f));
    adapter->SetSpline(references.splines[engine::Random::Range(0, static_cast<int>(references.splines.size()))].get());
}

void MovableRandomIdle::Start() {
    if (references.idleAnimations.empty()) return;
    if (auto* anim = GetComponent<MovableAnimation>())
        anim->SetAnimation(
            references.idleAnimations[engine::Random::Range(0, static_cast<int>(references.idleAnimations.size()))]);
}

void MovableRandomWalk::Start() {
    // An OnEnable that comes before Start finds this false and does nothing, so the first walk is
    // drawn here.
    _isInitialized = true;
    _isWalking = false;
    SetRandomWalk();
}

void MovableRandomWalk::OnEnable() {
    if (_isInitialized) SetRandomWalk();
}

void MovableRandomWalk::SetRandomWalk() {
    // _isWalking stays true until OnDisable clears it, so further calls while the mover is in use
    // keep its walk.
    if (_isWalking || references.walkAnimations.empty()) return;
    const WalkAnimation& walk =
        references.walkAnimations[engine::Random::Range(0, static_cast<int>(references.walkAnimations.size()))];
    float speed = engine::Random::Range(walk.minSpeed, walk.maxSpeed);
    // Half of the draws change sign, which SetSpeed reads as direction: 1.5 walks forward and -1.5
    // backward, both at 1.5.
    if (!(engine::Random::value() < 0.5f)) speed = -speed;
    if (auto* adapter = GetComponent<MovableSplineAdapter>()) {
        adapter->SetSpeed(speed);
        adapter->SetXOffset(engine::Random::Range(references.minXOffset, references.maxXOffset));
    }
    if (auto* anim = GetComponent<MovableAnimation>()) anim->SetAnimation(walk.animation);
    _isWalking = true;
}

void PropertyBlockColorChanger::Start() {
    if (auto* r = GetComponent<engine::MeshRenderer>()) r->SetColorOverride(color);
}

void RandomFallingObjectEnabler::Start() {
    if (templates.empty()) return;
    const engine::Prefab& t = templates[engine::Random::Range(0, static_cast<int>(templates.size()))];
    if (engine::GameObject* go = engine::Instantiate(t, transform())) {
        // The new object is a child of this one, so a zero local position and no local rotation
        // give it this object's place and facing.
        go->transform()->set_localPosition(engine::Vec3::zero);
        go->transform()->set_localRotation(engine::Quat::identity);
    }
}

void RotateLoop::Update() {
    // The step is multiplied on the right, so it turns about the object's own axes and not the
    // world's.
    transform()->set_rotation(transform()->rotation() * engine::Quat::Euler(m_Rotation));
}
