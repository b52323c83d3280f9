#pragma once
// Switches a mover between its two states: on its path (kinematic, trigger colliders,
// moved by its follower, walking) and falling into a vorl (a solid physics body, off its
// path). A mover that escapes the vorl above height -1 goes back to its path.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/match/FallingObject.h"

#include "engine/motion/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
class MovableSplineAdapter;

class MovableAnimation : public engine::MonoBehaviour, public IFallingStateListener {
public:
    using Controller = std::shared_ptr<const engine::AnimatorController>;
    struct EditorReferences {
        std::vector<Controller> fallingAnimations;
    };
    EditorReferences references;

    static constexpr float ESCAPE_HEIGHT = -1.f;

    void Awake() override;
    void OnEnable() override;

    void SetKinematic(bool s);
    void SetAnimation(Controller controller);
    void OnFallingStateChanged(bool b) override;
    void OnVorlEnter();
    void OnVorlExit();

    bool IsKinematic() const;
    const Controller& CurrentAnimation() const { return _currentAnimation; }
    engine::Animator* AnimatorComponent() const { return _animator.get(); }

private:
    void BackOnPath();
    engine::Ref<engine::Animator> _animator;
    Controller _currentAnimation;
    engine::Ref<MovableSplineAdapter> _splineAdapter;
    engine::Ref<engine::Transform> _animatorTransform;
    engine::Ref<engine::Rigidbody> _rigidbody;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    bool _awoken = false;
};

// Plays its mover's animator only while the mover's renderer is in view.
class MovableAnimationEnabler : public engine::MonoBehaviour {
public:
    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    engine::Ref<engine::Animator> _animator;
};
