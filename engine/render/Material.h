#pragma once
// Shaders are the renderer's fixed programs, found by name; a material picks one and
// carries its colour, texture and named float properties.
//
// Built-in names: "Standard" (lit), "Unlit/Color", "Transparent" (lit, alpha blended),
// "Unlit/Transparent", "Additive", "Particles/Additive", "Particles/Alpha Blended",
// "Vorl/Ground" (the ground: hidden wherever a hole mask was drawn), "Vorl/HoleMask"
// (writes the hole mask only), and the interface shaders "UI/Default", "UI/Additive",
// "Qixwel/UI/Additive", "Quobix/UI/Additive" (additive glow scaled by "_Alpha").
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class BlendMode { Opaque, Transparent, Additive };
enum class CullMode { Off, Front, Back };
enum class ShaderKind { Lit, Unlit, Ground, HoleMask, UI };

struct Shader {
    std::string name;
    ShaderKind kind = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;

    // Null (and a warning) for an unknown name.
    static Shader* Find(const std::string& name);
    // Adds or replaces a named shader (for look-alikes of the built-in ones).
    static Shader* Register(const std::string& name, ShaderKind kind, BlendMode blend);
};

class Material {
public:
    explicit Material(Shader* shader = nullptr);
    static std::shared_ptr<Material> Create(const std::string& shaderName, const Color& color = Color::white());
    std::shared_ptr<Material> Clone() const;

    std::string name;
    Shader* shader() const { return _shader; }
    // Also resets the blend mode and culling to the shader's.
    void set_shader(Shader* s);

    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    BlendMode blendMode = BlendMode::Opaque;
    CullMode cullMode = CullMode::Back;
    bool flatShading = false;
    // Lower queues draw first inside their pass.
    int renderQueue = 2000;

    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    float GetFloat(const std::string& property) const;  // 0 when not set
    float GetFloat(const std::string& property, float fallback) const;
    bool HasProperty(const std::string& property) const;
    const std::map<std::string, float>& floats() const { return _floats; }
    // "_Color" is the material colour.
    void SetColor(const std::string& property, const Color& c);
    Color GetColor(const std::string& property) const;

private:
    Shader* _shader = nullptr;
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
};

}  // namespace engine
