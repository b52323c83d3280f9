#pragma once
// The skin object placed in a vorl's opening (and on the home preview): meshes and
// particle effects that follow the vorl's size through resize listeners.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
class MeshRenderer;
}  // namespace engine

// Stretches or moves one part of a skin by a size ratio, 0 for the smallest vorl and 1
// for the largest.
class SkinResizeListener : public engine::MonoBehaviour {
public:
    virtual void OnSizeChanged(float ratio) = 0;
};

class Skin : public engine::MonoBehaviour {
public:
    // Calls every resize listener below the skin with the ratio, in the order found.
    void SetSize(float ratio);
    void PlayFX();
    void StopFX();
    float CurrentSize() const { return _currentSize; }

private:
    void GatherListeners();
    void GatherParticles();

    bool _listenersGathered = false;
    bool _particlesGathered = false;
    std::vector<engine::Ref<SkinResizeListener>> _resizeListeners;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    float _currentSize = 0;
};

// Scales every particle system below it by lerp(minSize, maxSize, ratio).
class SkinResizeParticle : public SkinResizeListener {
public:
    struct EditorReferences {
        float minSize = 1;
        float maxSize = 20;
    };
    EditorReferences references;
    void OnSizeChanged(float ratio) override;

private:
    bool _gathered = false;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
};

// Stretches the shaft upward: upTransform's local scale (1, v, 1).
class SkinResizePipe : public SkinResizeListener {
public:
    struct EditorReferences {
        engine::Ref<engine::Transform> upTransform;
        float minSize = 1;
        float maxSize = 20;
    };
    EditorReferences references;
    void OnSizeChanged(float ratio) override;
};

// Raises a rim: upTransform's local position (0, v, 0).
class SkinResizeThickness : public SkinResizeListener {
public:
    struct EditorReferences {
        engine::Ref<engine::Transform> upTransform;
        float minY = 0.2f;
        float maxY = 2.6f;
    };
    EditorReferences references;
    void OnSizeChanged(float ratio) override;
};

// Like the pipe, with the range of a vorl's diameter.
class SkinResizeTransform : public SkinResizeListener {
public:
    struct EditorReferences {
        engine::Ref<engine::Transform> upTransform;
        float minSize = 2;
        float maxSize = 40;
    };
    EditorReferences references;
    void OnSizeChanged(float ratio) override;
};

// Colours several meshes and makes them trade places every 0.05 s.
class CustomSkinRainbow : public engine::MonoBehaviour {
public:
    static constexpr float STEP_SECONDS = 0.05f;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::vector<engine::Color> colors;
    std::vector<engine::Ref<engine::Transform>> rendTransforms;
    std::vector<engine::Vector3> localPositions;

    void Start() override;
    // One step of the cycle: renderer i goes to the place of renderer (i + k) mod n.
    void ApplyStep(int k);
};
