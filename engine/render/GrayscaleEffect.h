#pragma once
// Grey-scale image effect of a camera: strength 0 leaves the picture as it is, 1 is fully grey.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GrayscaleEffect : public Behaviour {
public:
    float strength() const { return _strength; }
    void set_strength(float s) { _strength = Mathf::Clamp01(s); }
    // The amount the renderer applies: 0 while disabled.
    float appliedStrength() const { return isActiveAndEnabled() ? _strength : 0.f; }

private:
    float _strength = 1.f;
};

}  // namespace engine
