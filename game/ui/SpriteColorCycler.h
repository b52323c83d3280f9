#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Gradient.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

// Runs the sprite's colour through the gradient once every cycleTime seconds of game time.
class SpriteColorCycler : public engine::MonoBehaviour {
public:
    static constexpr float MIN_CYCLE_TIME = 0.1f;
    static constexpr float MAX_CYCLE_TIME = 20.f;

    engine::Gradient colorsCycleGradient;
    float cycleTime = 5.f;

    void Awake() override;
    void Update() override;
    // The editor's check after cycleTime was edited: keeps it in range and restarts the cycle.
    void OnValidate();

    float Progress() const { return _progress; }

private:
    engine::Ref<engine::SpriteRenderer> _spriteRdr;
    float _progress = 0.f;
    bool _warnedCycleTime = false;
};
