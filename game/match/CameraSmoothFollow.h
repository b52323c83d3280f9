#pragma once
// Trails a target from behind and above after each frame, turning with its heading, and
// eases its distance and height toward the wanted ones at a fixed rate.
#include "engine/core/GameObject.h"

class CameraSmoothFollow : public engine::MonoBehaviour {
public:
    // Units per second at which distance and height approach the wanted values.
    static constexpr float ZOOM_SPEED = 30.f;

    engine::Ref<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 3;
    float heightDamping = 2;
    float zoom = 1;

    void Start() override;
    void LateUpdate() override;

    void SetZoom(float z) { zoom = z; }
    void SetDistance(float d) {
        _targetDistance = d;
        _targetsSet = true;
    }
    void SetHeight(float h) {
        _targetHeight = h;
        _targetsSet = true;
    }
    // Distance and height at once, without easing (the start of a match).
    void SnapDistance(float d, float h);
    float TargetDistance() const { return _targetDistance; }
    float TargetHeight() const { return _targetHeight; }

    // One follow step of dt seconds.
    void Follow(float dt);

private:
    float _targetDistance = 10;
    float _targetHeight = 5;
    bool _targetsSet = false;
    engine::Ref<engine::Transform> _cachedTransform;
};
