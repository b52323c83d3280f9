#pragma once
// A rectangle of a texture drawn by interface images, with the border used by sliced drawing.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Rect() = default;
    Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 position() const { return {x, y}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Sprite {
public:
    // rect in texture pixels; border (left, bottom, right, top) in pixels; pivot 0..1.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f,
                                          const Vector4& border = Vector4(0));
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, const Vector4& border = Vector4(0));

    // Procedural sprites, shared by name.
    static std::shared_ptr<Sprite> White();
    static std::shared_ptr<Sprite> Circle(int diameter = 64);              // filled, smooth edge
    static std::shared_ptr<Sprite> RingSprite(int diameter = 128, float thickness = 0.12f);
    static std::shared_ptr<Sprite> RoundedRect(int size = 64, int radius = 16);  // sliced border = radius
    static std::shared_ptr<Sprite> Arrow(int size = 64);                   // points up
    // A PNG or JPEG file (under content/ usually); null when missing.
    static std::shared_ptr<Sprite> Load(const std::string& path, const Vector4& border = Vector4(0));

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;           // in texture pixels
    Rect textureRect() const { return rect; }
    Vector4 border{0};   // left, bottom, right, top in pixels
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    // Texture coordinates of the rect: (left, bottom, right, top).
    Vector4 outerUV() const;
    // Texture coordinates of the rect inside the border.
    Vector4 innerUV() const;
};

}  // namespace engine
