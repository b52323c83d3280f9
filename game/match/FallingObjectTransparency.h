#pragma once
// The see-through look of a swallowable object: a twin of its meshes with the
// see-through material, made the first time the object blocks the view of the user's
// vorl, then switched on and off.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class MeshRenderer;
}

class FallingObjectTransparency : public engine::MonoBehaviour {
public:
    // Builds the twin "<name> (Transparent)" under the object: its meshes only (no
    // colliders, body or behaviours), each with the see-through manager's material.
    void Init();
    void SetTransparent(bool state);
    bool IsTransparent() const { return _isTransparent; }
    bool IsRaycasted() const { return _isRaycasted; }
    void SetIsRaycasted(bool v) { _isRaycasted = v; }
    engine::GameObject* Twin() const { return _twin.get(); }

private:
    bool _isTransparent = false;
    std::vector<engine::Ref<engine::MeshRenderer>> _opaqueRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> _transparentRenderers;
    bool _isRaycasted = false;
    engine::Ref<engine::GameObject> _twin;
};
