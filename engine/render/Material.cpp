/*
 * Holds the named shader table and the materials that point into it. A lookup takes the registry
 * lock and returns a pointer owned by the table, which has no removal, so materials can keep it
 * raw. Choosing a shader overwrites the material's blend mode, queue and culling, so custom values
 * must be set afterwards. Named floats and colours live in maps on the material, apart from
 * "_Color", which is the color field itself.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Registry {
    std::mutex m;
    std::unordered_map<std::string, std::unique_ptr<Shader>> shaders;
    Registry() {
        auto add = [&](const char* n, ShaderKind k, BlendMode b) {
            shaders[n] = std::make_unique<Shader>(Shader{n, k, b});
        };
        add("Standard", ShaderKind::Lit, BlendMode::Opaque);
        add("Diffuse", ShaderKind::Lit, BlendMode::Opaque);
        add("Unlit/Color", ShaderKind::Unlit, BlendMode::Opaque);
        add("Unlit/Texture", ShaderKind::Unlit, BlendMode::Opaque);
        add("Transparent", ShaderKind::Lit, BlendMode::Transparent);
        add("Transparent/Diffuse", ShaderKind::Lit, BlendMode::Transparent);
        add("Unlit/Transparent", ShaderKind::Unlit, BlendMode::Transparent);
        add("Additive", ShaderKind::Unlit, BlendMode::Additive);
        add("Particles/Additive", ShaderKind::Unlit, BlendMode::Additive);
        add("Particles/Alpha Blended", ShaderKind::Unlit, BlendMode::Transparent);
        add("Vorl/Ground", ShaderKind::Ground, BlendMode::Opaque);
        add("Vorl/HoleMask", ShaderKind::HoleMask, BlendMode::Opaque);
        add("UI/Default", ShaderKind::UI, BlendMode::Transparent);
        add("UI/Additive", ShaderKind::UI, BlendMode::Additive);
        add("Qixwel/UI/Additive", ShaderKind::UI, BlendMode::Additive);
        add("Quobix/UI/Additive", ShaderKind::UI, BlendMode::Additive);
    }
};
Registry& R() {
    // The registry is never destroyed, so shader pointers stay valid even while other statics are
    // torn down at exit.
    static Registry* r = new Registry();
    return *r;
}
}  // namespace

Shader* Shader::Find(const std::string& name) {
    std::lock_guard<std::mutex> lock(R().m);
    auto it = R().shaders.find(name);
    if (it == R().shaders.end()) {
        Log::Warning("Shader not found: " + name);
        return nullptr;
    }
    return it->second.get();
}
Shader* Shader::Register(const std::string& name, ShaderKind kind, BlendMode blend) {
    std::lock_guard<std::mutex> lock(R().m);
    auto& slot = R().shaders[name];
    if (!slot) slot = std::make_unique<Shader>();
    *slot = Shader{name, kind, blend};
    return slot.get();
}

// Going through set_shader gives a new material the shader's blend mode, queue and culling too.
Material::Material(Shader* shader) { set_shader(shader ? shader : Shader::Find("Standard")); }

std::shared_ptr<Material> Material::Create(const std::string& shaderName, const Color& c) {
    Shader* s = Shader::Find(shaderName);
    auto m = std::make_shared<Material>(s);
    m->color = c;
    m->name = shaderName;
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The constructor resets blend, culling and queue to the shader's defaults, so the copies
    // below must come after it. The texture is shared with the source, while the float and colour
    // maps are separate copies.
    auto m = std::make_shared<Material>(_shader);
    m->name = name + " (Instance)";
    m->color = color;
    m->mainTexture = mainTexture;
    m->blendMode = blendMode;
    m->cullMode = cullMode;
    m->flatShading = flatShading;
    m->renderQueue = renderQueue;
    m->_floats = _floats;
    m->_colors = _colors;
    return m;
}

void Material::set_shader(Shader* s) {
    _shader = s;
    if (!s) return;
    blendMode = s->blend;
    // Opaque shaders get 2000 and the blended ones 3000, so that blended surfaces sort after the
    // opaque ones they show through.
    renderQueue = s->blend == BlendMode::Opaque ? 2000 : 3000;
    cullMode = s->kind == ShaderKind::UI ? CullMode::Off : CullMode::Back;
}

float Material::GetFloat(const std::string& p) const { return GetFloat(p, 0.f); }
float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = _floats.find(p);
    // A stored 0 is returned as 0; the fallback is only for a name that was not set.
    return it == _floats.end() ? fallback : it->second;
}
bool Material::HasProperty(const std::string& p) const {
    return p == "_Color" || _floats.count(p) || _colors.count(p);
}
void Material::SetColor(const std::string& p, const Color& c) {
    if (p == "_Color") color = c;
    else _colors[p] = c;
}
Color Material::GetColor(const std::string& p) const {
    if (p == "_Color") return color;
    auto it = _colors.find(p);
    return it == _colors.end() ? Color::black() : it->second;
}

}  // namespace engine
