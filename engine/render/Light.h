#pragma once
// The scene's light: the renderer uses the first enabled directional light (its forward
// axis is the direction the light travels) plus the ambient colour of RenderSettings.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.f;

    static const std::vector<Light*>& allLights();
    // The first enabled directional light, or null.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

class RenderSettings {
public:
    static Color ambientLight();
    static void set_ambientLight(const Color& c);
    static void Reset();
};

}  // namespace engine
