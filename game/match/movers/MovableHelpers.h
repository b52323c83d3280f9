#pragma once
// Small parts of the living city: hand-placed movers, random idle and walk animations,
// per-renderer colours, a random choice of object and an endless turn.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

#include "engine/motion/Animator.h"
#include "engine/motion/Spline.h"

using MoverAnimation = std::shared_ptr<const engine::AnimatorController>;

// A mover placed in the scene by hand: a random path of its own, place and offset.
class MovablePrespawn : public engine::MonoBehaviour {
public:
    struct EditorReferences {
        std::vector<engine::Ref<engine::Spline>> splines;
    };
    EditorReferences references;
    void Start() override;
};

class MovableRandomIdle : public engine::MonoBehaviour {
public:
    struct EditorReferences {
        std::vector<MoverAnimation> idleAnimations;
    };
    EditorReferences references;
    void Start() override;
};

// A new walk each time the mover comes out of its pool: animation, speed, direction, offset.
class MovableRandomWalk : public engine::MonoBehaviour {
public:
    struct WalkAnimation {
        MoverAnimation animation;
        float minSpeed = 1;
        float maxSpeed = 2;
    };
    struct EditorReferences {
        std::vector<WalkAnimation> walkAnimations;
        float minXOffset = -1;
        float maxXOffset = 1;
    };
    EditorReferences references;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _isWalking = false; }
    void SetRandomWalk();
    bool IsWalking() const { return _isWalking; }

private:
    bool _isInitialized = false;
    bool _isWalking = false;
};

// Its renderer's own colour, although the material is shared.
class PropertyBlockColorChanger : public engine::MonoBehaviour {
public:
    engine::Color color = engine::Color::white();
    void Start() override;
};

// Becomes one of several swallowable objects, drawn when the scene starts.
class RandomFallingObjectEnabler : public engine::MonoBehaviour {
public:
    std::vector<engine::Prefab> templates;
    void Start() override;
};

// Turns its object by a fixed rotation each frame (not scaled by the frame time).
class RotateLoop : public engine::MonoBehaviour {
public:
    engine::Vector3 m_Rotation{0};
    void Update() override;
};
