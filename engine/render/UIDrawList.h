#pragma once
// What a canvas hands the renderer each frame: vertices in the canvas's world space
// (screen pixels for overlay canvases), indices, and draw commands that share a texture,
// a material and a clip rectangle. The interface module fills these; the renderer draws them.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 From(const Color& c) {
        auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct UIVertex {
    Vector3 position{0};
    Color32 color;
    Vector2 uv0{0};
};

struct UIDrawCommand {
    Texture* texture = nullptr;         // null: plain white
    const Material* material = nullptr;  // null: the default interface material
    bool clipped = false;
    Rect clipRect;  // in the canvas's world space
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UIDrawList {
    bool worldSpace = false;
    int sortingOrder = 0;
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

// The interface module registers the provider of the frame's canvases.
class UIRenderBridge {
public:
    using Provider = std::function<void(std::vector<const UIDrawList*>&)>;
    static void SetProvider(Provider p);
    static void Collect(std::vector<const UIDrawList*>& out);
};

}  // namespace engine
