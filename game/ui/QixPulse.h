#pragma once
// Draws attention to an interface element while enabled: beats in scale, bobs up and down
// and, when asked, rocks about z, in bursts separated by pauses. Disabling puts the object
// back exactly as it was when the pulse was enabled.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Quobix::UI {

class QixPulse : public engine::MonoBehaviour {
public:
    bool scaleEnabled = true;
    float targetScaleX = 1.1f;  // absolute scales at the top of a beat
    float targetScaleY = 1.15f;
    int scaleBeats = 2;
    int totalScales = -1;
    float xScaleDuration = 0.2f;
    float yScaleDuration = 0.25f;
    float interscaleDelay = 1;
    bool moveEnabled = true;
    float xOffset = 0;
    float yOffset = 5;
    int moveBeats = 2;
    int totalMoves = -1;
    float moveDuration = 0.25f;
    float intermoveDelay = 1;
    bool rotateEnabled = false;
    float zRot = 0;
    int rotBeats = 2;
    int totalRots = -1;
    float rotDuration = 0.25f;
    float interrotDelay = 1;
    // Not read: inspector switches of the original widget.
    bool syncToUniversalTime = false, scaleOnStart = false, moveOnStart = false, rotateOnStart = false;
    float maxTime = 0;
    int remainingRotIterations = 0;

    engine::Vector3 initialScale{1}, initialPosition{0}, initialRotation{0};
    float ScaleXTemp = 1, ScaleYTemp = 1, RotTemp = 0;
    engine::Sequence rotChain, moveChain, scaleChain;

    bool initialised() const { return _initialised; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void StartPulse(bool scaleOverride);
    void Init(bool scaleOverride);
    void StartScaleTween();
    void StartMoveTween();
    void StartRotTween();
    void ClearScaleTween();
    void ClearMoveTween();
    void ClearRotTween();
    void ClearAllTweensAndTimers();
    void OnScaleUpdate();
    void OnRotUpdate();

private:
    engine::Ref<engine::Transform> _thisTransform;
    engine::Quaternion _initialRotationQ{1, 0, 0, 0};  // the exact rest rotation
    bool _initialised = false;
};

}  // namespace Quobix::UI
