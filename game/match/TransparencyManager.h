#pragma once
// Makes the swallowable objects between the camera and the user's vorl see-through each
// frame, and solid again once they leave the line of sight.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine
class FallingObjectTransparency;

class TransparencyManager : public engine::MonoBehaviour {
public:
    static constexpr float _OPPONENT_CHASE_TRANSPARENCY_RADIUS_RATIO = 0.25f;
    // How far past the camera the line of sight is tested, as a share of the camera
    // distance: from one distance behind the camera to 80 % of the way to the vorl.
    static constexpr float REACH_RATIO = 1.8f;
    static inline engine::Singleton<TransparencyManager> Instance;

    struct EditorReferences {
        std::shared_ptr<engine::Material> transparentMaterial;
    };
    EditorReferences references;
    bool opponentChaseTransparencyMode = false;

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }
    void Update() override;

    const std::shared_ptr<engine::Material>& TransparentMaterial() const { return references.transparentMaterial; }
    void SetTarget(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.get(); }
    // One see-through pass.
    void Pass();
    const std::vector<engine::Ref<FallingObjectTransparency>>& CurrentTransparentObjects() const {
        return _currentTransparentObjects;
    }

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<engine::Transform> _target;
    std::vector<engine::Ref<FallingObjectTransparency>> _currentTransparentObjects;
};
