/*
 * Holds the settings of the two image widgets and marks the mesh dirty when they change, so the
 * geometry is built later, when the mesh is next asked for. Image draws a sprite and reports the
 * sprite's size to layouts, while RawImage draws a texture through a UV rectangle. Both keep
 * shared ownership of what they draw and hand out a plain pointer from mainTexture.
 */
#pragma once
// A sprite (or a plain colour) on a canvas: simple, nine-sliced, or filled (horizontal,
// vertical and radial fills of fillAmount 0..1).
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // For the straight fills only the value 1 is tested, meaning right or top. Any other value
    // fills from the left or bottom.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    // The values of the three radial origin enums index the tables in AddFilled, so their order
    // must match those tables.
    enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
    enum class Origin180 { Bottom, Left, Top, Right };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite() const { return _sprite; }
    void set_sprite(std::shared_ptr<Sprite> s);
    // Drawn instead of sprite when set.
    std::shared_ptr<Sprite> overrideSprite() const { return _override ? _override : _sprite; }
    void set_overrideSprite(std::shared_ptr<Sprite> s);

    Type type() const { return _type; }
    void set_type(Type t) { Set(_type, t); }
    FillMethod fillMethod() const { return _fillMethod; }
    // The origin is kept when the method changes, and the same number can then mean another side:
    // 1 is Left for Radial180 but Right for Radial360.
    void set_fillMethod(FillMethod m) { Set(_fillMethod, m); }
    // The origin enum of the fill method, as an int.
    int fillOrigin() const { return _fillOrigin; }
    // Stored unchecked. Radial fills clamp it to 0..3 when they draw.
    void set_fillOrigin(int o) { Set(_fillOrigin, o); }
    float fillAmount() const { return _fillAmount; }
    // Clamped before the comparison, so going from 1.5 to 2 stores 1 both times and causes no
    // second rebuild.
    void set_fillAmount(float v) { Set(_fillAmount, Mathf::Clamp01(v)); }
    bool fillClockwise() const { return _clockwise; }
    void set_fillClockwise(bool v) { Set(_clockwise, v); }
    bool fillCenter() const { return _fillCenter; }
    void set_fillCenter(bool v) { Set(_fillCenter, v); }
    bool preserveAspect() const { return _preserveAspect; }
    // Applies to every type, since the rect is fitted before the type is looked at.
    void set_preserveAspect(bool v) { Set(_preserveAspect, v); }
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    // The floor keeps this factor above zero, because sizes and borders are divided by a product
    // that contains it.
    void set_pixelsPerUnitMultiplier(float v) { Set(_ppuMultiplier, std::max(0.01f, v)); }

    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    Texture* mainTexture() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // Setting an unchanged value costs no rebuild, so callers may do it each frame. Both arguments
    // must have the same type for T to be deduced.
    template <class T> void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        SetVerticesDirty();
    }
    float pixelsPerUnit() const;
    Rect DrawingRect() const;
    void AddSimple(VertexHelper& vh, const Rect& r, const Vector4& uv, Color32 c) const;
    void AddSliced(VertexHelper& vh, const Rect& r, Color32 c) const;
    void AddFilled(VertexHelper& vh, const Rect& r, const Vector4& uv, Color32 c) const;

    // The override hides _sprite without replacing it, so clearing the override brings the
    // original back.
    std::shared_ptr<Sprite> _sprite, _override;
    Type _type = Type::Simple;
    // With these defaults an image switched to Filled starts out full, and a lower amount sweeps
    // clockwise from the bottom.
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1.f;
    bool _clockwise = true;
    bool _fillCenter = true;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1.f;
};

// An image of a whole texture with a movable UV rectangle (scrolling fills).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> t) {
        _texture = std::move(t);
        SetVerticesDirty();
    }
    Rect uvRect() const { return _uv; }
    void set_uvRect(const Rect& r) {
        // A scrolling rectangle rebuilds the mesh at each change, while one that stands still
        // costs nothing.
        if (r == _uv) return;
        _uv = r;
        SetVerticesDirty();
    }
    Texture* mainTexture() const override { return _texture.get(); }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> _texture;
    // In texture widths and heights, so the default shows the texture exactly once.
    Rect _uv{0, 0, 1, 1};
};

}  // namespace engine
