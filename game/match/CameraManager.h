#pragma once
// The match's entry point to its camera: the followed target, the wanted distance and
// height, and the grey-scale view while the user's vorl is dead.
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/tween/Tween.h"

namespace engine {
class GrayscaleEffect;
}
class CameraSmoothFollow;

class CameraManager : public engine::MonoBehaviour {
public:
    static constexpr float GRAYSCALE_FADE = 0.3f;
    // The camera manager of the current scene.
    static inline engine::Singleton<CameraManager> Instance;

    struct EditorReferences {
        engine::Ref<engine::GrayscaleEffect> grayscale;
        engine::Ref<CameraSmoothFollow> smoothFollow;
    };
    EditorReferences references;

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }

    engine::Transform* Target() const { return _target.get(); }
    void SetTarget(engine::Transform* target);
    void SetDistance(float distance, float height);
    // Distance and height at once (the first frame of a match).
    void SnapDistance(float distance, float height);
    void ToggleGrayscale(bool s);

private:
    engine::Ref<engine::Transform> _target;
    engine::Tween _grayscaleTween;
};
