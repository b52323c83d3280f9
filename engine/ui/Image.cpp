/*
 * Turns an image's sprite, rect and fill settings into vertices and triangles in local space.
 * Image::OnPopulateMesh empties the helper, takes the area from DrawingRect and the UVs from the
 * sprite, then hands both to AddSimple, AddSliced or AddFilled. Radial fills are worked out on a
 * unit square by RadialPolygon and Boundary, and only then mapped to positions and UVs. The size
 * queries share pixelsPerUnit with the sliced borders, so a change there moves both layout and
 * drawing.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, so negative angles need one more turn: -90 stays -90 after
// fmod and becomes 270.
float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    return a < 0 ? a + 360.f : a;
}

// Where a ray from c (inside or on the unit square) at `deg` leaves the square.
Vector2 Boundary(const Vector2& c, float deg) {
    float rad = deg * Mathf::Deg2Rad;
    Vector2 d(std::cos(rad), std::sin(rad));
    // Each axis gives the distance to the side the ray heads for, and the smaller one is the side
    // it meets first. From (0.5, 0.5) at 0 degrees, t is 0.5 and the exit point is (1, 0.5).
    float t = 1e9f;
    for (int a = 0; a < 2; ++a) {
        // The 1e-6 limits do more than avoid a division by zero. At 90 degrees the float cosine is
        // about -4e-8, and from c = (0, 0) that would give t = 0 and collapse the exit point onto
        // c.
        if (d[a] > 1e-6f) t = std::min(t, (1.f - c[a]) / d[a]);
        else if (d[a] < -1e-6f) t = std::min(t, -c[a] / d[a]);
    }
    if (t > 1e8f) t = 0;
    Vector2 p = c + d * t;
    // Rounding can land just outside the square, and the clamp keeps such a point from reading UVs
    // outside the sprite.
    return glm::clamp(p, Vector2(0), Vector2(1));
}

// The part of the unit square swept from `start` degrees by `sweep` degrees about c, as a fan.
std::vector<Vector2> RadialPolygon(const Vector2& c, float start, float sweep, bool clockwise) {
    // The result is c, the exit point at `start`, the corners passed on the way, then the exit
    // point at the end. For c = (0, 0), start 90, sweep 90 clockwise that is (0,0), (0,1), (1,1),
    // (1,0).
    std::vector<Vector2> pts;
    if (sweep <= 0) return pts;
    float sign = clockwise ? -1.f : 1.f;
    pts.push_back(c);
    pts.push_back(Boundary(c, start));
    std::vector<std::pair<float, Vector2>> corners;
    for (Vector2 k : {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)}) {
        Vector2 d = k - c;
        // A centre that lies on this corner has no direction to it, and c is already in the list.
        if (glm::length(d) < 1e-6f) continue;
        float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Degrees travelled from `start` in the sweep's own direction, so one comparison serves
        // both directions.
        float progress = Wrap360((ang - start) * sign);
        // Corners at either end of the sweep are left out because Boundary supplies those points,
        // and a duplicate would add an empty triangle.
        if (progress > 1e-4f && progress < sweep - 1e-4f) corners.emplace_back(progress, k);
    }
    // The fan joins neighbouring points, so corners out of sweep order would make its triangles
    // overlap.
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [p, k] : corners) pts.push_back(k);
    pts.push_back(Boundary(c, start + sign * std::min(sweep, 360.f)));
    return pts;
}

}  // namespace

void Image::set_sprite(std::shared_ptr<Sprite> s) {
    if (s == _sprite) return;
    _sprite = std::move(s);
    SetVerticesDirty();
    // The preferred size comes from the sprite, so layouts have to be worked out again too.
    SetLayoutDirty();
}
void Image::set_overrideSprite(std::shared_ptr<Sprite> s) {
    _override = std::move(s);
    SetVerticesDirty();
}

// The pointer is borrowed: it lasts only as long as something holds the sprite and its texture.
Texture* Image::mainTexture() const {
    auto s = overrideSprite();
    return s && s->texture ? s->texture.get() : nullptr;
}

// Sprite pixels per canvas unit. With 100 for both sprite and canvas and a multiplier of 2 the
// result is 2, so a 64-pixel sprite prefers 32 units and its borders are drawn at half size.
float Image::pixelsPerUnit() const {
    auto s = overrideSprite();
    float spritePpu = s ? s->pixelsPerUnit : 100.f;
    Canvas* c = rectTransform()->rootCanvas();
    float ref = c ? c->referencePixelsPerUnit : 100.f;
    return spritePpu / std::max(1e-3f, ref) * _ppuMultiplier;
}

float Image::preferredWidth() const {
    auto s = overrideSprite();
    return s ? s->rect.width / pixelsPerUnit() : 0.f;
}
float Image::preferredHeight() const {
    auto s = overrideSprite();
    return s ? s->rect.height / pixelsPerUnit() : 0.f;
}

void Image::SetNativeSize() {
    auto s = overrideSprite();
    if (!s) return;
    RectTransform* rt = rectTransform();
    // With both anchors at one point there is no stretched span left, so sizeDelta is the whole
    // size.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta({s->rect.width / pixelsPerUnit(), s->rect.height / pixelsPerUnit()});
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform()->rect();
    auto s = overrideSprite();
    // The height checks also keep the two ratios below from dividing by zero.
    if (!_preserveAspect || !s || s->rect.height <= 0 || r.height <= 0) return r;
    float spriteRatio = s->rect.width / s->rect.height, rectRatio = r.width / r.height;
    Vector2 pivot = rectTransform()->pivot();
    // The sprite is fitted inside the rect, and the pivot shares out the spare room. A 200x100
    // sprite in a 100x100 rect with pivot y 0.5 gets height 50 and moves up by 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// uv holds the left, bottom, right and top edges. The corners run bottom left, top left, top
// right, bottom right, which AddUIVertexQuad needs to split the quad along a diagonal.
void Image::AddSimple(VertexHelper& vh, const Rect& r, const Vector4& uv, Color32 c) const {
    UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, c, {uv.x, uv.y}},
                     {{r.xMin(), r.yMax(), 0}, c, {uv.x, uv.w}},
                     {{r.xMax(), r.yMax(), 0}, c, {uv.z, uv.w}},
                     {{r.xMax(), r.yMin(), 0}, c, {uv.z, uv.y}}};
    vh.AddUIVertexQuad(q);
}

// Needs a sprite, which OnPopulateMesh checks before calling.
void Image::AddSliced(VertexHelper& vh, const Rect& r, Color32 c) const {
    auto s = overrideSprite();
    Vector4 outer = s->outerUV(), inner = s->innerUV();
    Vector4 border = s->border / pixelsPerUnit();  // left, bottom, right, top
    // Shrink the borders when the rect is smaller than them.
    for (int axis = 0; axis < 2; ++axis) {
        float size = axis == 0 ? r.width : r.height;
        float sum = axis == 0 ? border.x + border.z : border.y + border.w;
        if (sum > size && sum > 0) {
            // Both borders shrink by the same factor until they just meet. Borders of 30 and 10 in
            // a width of 20 give k = 0.5, so 15 and 5, and the middle column has no width left.
            float k = size / sum;
            if (axis == 0) {
                border.x *= k;
                border.z *= k;
            } else {
                border.y *= k;
                border.w *= k;
            }
        }
    }
    // Four cut lines per axis bound three columns and three rows. Positions and UVs use the same
    // index, so corners keep their size while the middle strips stretch.
    float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!_fillCenter && x == 1 && y == 1) continue;
            // Cells without area, such as those of a side with no border, would only add empty
            // triangles.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0) continue;
            AddSimple(vh, Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]), {us[x], vs[y], us[x + 1], vs[y + 1]}, c);
        }
}

void Image::AddFilled(VertexHelper& vh, const Rect& r, const Vector4& uv, Color32 c) const {
    if (_fillAmount <= 0.f) return;
    // Maps a unit-square point to a position and its matching UV together, so a partial fill crops
    // the sprite instead of squeezing it.
    auto place = [&](const Vector2& n) {
        return UIVertex{{r.x + n.x * r.width, r.y + n.y * r.height, 0}, c,
                        {Mathf::Lerp(uv.x, uv.z, n.x), Mathf::Lerp(uv.y, uv.w, n.y)}};
    };
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        // The filled span on the unit square. Horizontal with origin 1 and amount 0.3 covers x
        // from 0.7 to 1.
        Vector2 mn(0), mx(1);
        if (_fillOrigin == 1) mn[axis] = 1.f - _fillAmount;  // from the right / top
        else mx[axis] = _fillAmount;
        UIVertex q[4] = {place({mn.x, mn.y}), place({mn.x, mx.y}), place({mx.x, mx.y}), place({mx.x, mn.y})};
        vh.AddUIVertexQuad(q);
        return;
    }
    Vector2 centre;
    float start, range;
    int o = _fillOrigin;
    if (_fillMethod == FillMethod::Radial90) {
        const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The lowest angle of the quarter turn that faces into the square from each corner. A
        // counter-clockwise fill starts there and a clockwise one starts 90 degrees higher and
        // runs down, so both end up covering the same area.
        const float lows[4] = {0, 270, 180, 90};
        centre = centres[std::clamp(o, 0, 3)];
        range = 90;
        start = lows[std::clamp(o, 0, 3)] + (_clockwise ? range : 0);
    } else if (_fillMethod == FillMethod::Radial180) {
        // The centre is the middle of one side and the sweep is the half turn facing inwards. Left
        // and clockwise starts at 270 + 180 = 450, which is straight up, and at amount 0.5 has
        // covered the upper half.
        const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        const float lows[4] = {0, 270, 180, 90};
        centre = centres[std::clamp(o, 0, 3)];
        range = 180;
        start = lows[std::clamp(o, 0, 3)] + (_clockwise ? range : 0);
    } else {
        // A whole turn has no lower end, so the direction does not shift the start here.
        const float starts[4] = {270, 0, 90, 180};  // bottom, right, top, left
        centre = {0.5f, 0.5f};
        range = 360;
        start = starts[std::clamp(o, 0, 3)];
    }
    // A full turn covers the whole square, so two triangles replace the five of the fan.
    if (_fillAmount >= 1.f && _fillMethod == FillMethod::Radial360) {
        UIVertex q[4] = {place({0, 0}), place({0, 1}), place({1, 1}), place({1, 0})};
        vh.AddUIVertexQuad(q);
        return;
    }
    auto poly = RadialPolygon(centre, start, range * _fillAmount, _clockwise);
    if (poly.size() < 3) return;
    // Triangle indices count from the start of the helper, so the fan's points are offset by what
    // is already there.
    int base = vh.currentVertCount();
    for (const Vector2& p : poly) vh.AddVert(place(p));
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) vh.AddTriangle(base, base + i, base + i + 1);
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Color32 c = Color32::From(color());
    auto s = overrideSprite();
    Rect r = DrawingRect();
    Vector4 uv = s ? s->outerUV() : Vector4(0, 0, 1, 1);
    switch (_type) {
        case Type::Sliced:
            // This check also keeps a missing sprite away from AddSliced. Without borders the nine
            // cells would be just one quad anyway.
            if (s && s->border != Vector4(0)) AddSliced(vh, r, c);
            else AddSimple(vh, r, uv, c);
            break;
        case Type::Filled: AddFilled(vh, r, uv, c); break;
        case Type::Tiled:  // drawn stretched
        case Type::Simple:
        default: AddSimple(vh, r, uv, c); break;
    }
}

// Fills the whole rect without keeping any aspect. The UVs go out unchanged, even beyond 0..1, so
// the texture's wrap mode decides what shows there.
void RawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = rectTransform()->rect();
    Color32 c = Color32::From(color());
    UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, c, {_uv.xMin(), _uv.yMin()}},
                     {{r.xMin(), r.yMax(), 0}, c, {_uv.xMin(), _uv.yMax()}},
                     {{r.xMax(), r.yMax(), 0}, c, {_uv.xMax(), _uv.yMax()}},
                     {{r.xMax(), r.yMin(), 0}, c, {_uv.xMax(), _uv.yMin()}}};
    vh.AddUIVertexQuad(q);
}

}  // namespace engine
