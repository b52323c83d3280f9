/*
 * Builds and caches the vertex mesh of an interface graphic and lets mesh effects alter it.
 * Changes only mark the mesh dirty; GetMesh does the work when the mesh is next asked for, by
 * calling OnPopulateMesh and then the enabled effects on the same component's object. Shadow and
 * Outline work by appending shifted, recoloured copies of the mesh and drawing them before the
 * original.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Expands the indexed mesh to three vertices per triangle. An index outside the vertex list
// throws.
void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(_indices.size());
    for (uint32_t i : _indices) stream.push_back(_verts.at(i));
}

// Appends without merging shared corners, so a quad sent as six vertices stays six. One or two
// leftover vertices are ignored.
void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    for (size_t i = 0; i + 2 < stream.size(); i += 3) {
        int start = currentVertCount();
        AddVert(stream[i]);
        AddVert(stream[i + 1]);
        AddVert(stream[i + 2]);
        AddTriangle(start, start + 1, start + 2);
    }
}

Graphic::~Graphic() { RectTransform::ComponentsChanged(); }

void Graphic::set_color(const Color& c) {
    if (c == _color) return;
    _color = c;
    _dirty = true;
}
// The mesh is built from _color, not from the tint, so a tint change needs no rebuild.
void Graphic::set_tint(const Color& c) { _tint = c; }
void Graphic::set_material(std::shared_ptr<Material> m) {
    _material = std::move(m);
    _dirty = true;
}

// Adds a RectTransform when there is none, so even this const call can change the object.
RectTransform* Graphic::rectTransform() const {
    RectTransform* rt = RectTransform::Of(transform());
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    return rt;
}
Canvas* Graphic::canvas() const { return rectTransform()->canvas(); }

void Graphic::OnEnable() {
    UIModule::EnsureHooked();
    _dirty = true;
    RectTransform::BumpLayoutVersion();
}
void Graphic::OnDisable() { RectTransform::BumpLayoutVersion(); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    Rect r = rectTransform()->rect();
    Color32 c = Color32::From(_color);
    // Corners run bottom left, top left, top right, bottom right, with the texture stretched once
    // over the rectangle.
    UIVertex q[4] = {{{r.xMin(), r.yMin(), 0}, c, {0, 0}},
                     {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
                     {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
                     {{r.xMax(), r.yMin(), 0}, c, {1, 0}}};
    vh.AddUIVertexQuad(q);
}

void Graphic::Rebuild() {
    _mesh.Clear();
    OnPopulateMesh(_mesh);
    // Effects run one after another on the same mesh, so a later one also copies what an earlier
    // one added.
    for (BaseMeshEffect* e : GetComponents<BaseMeshEffect>())
        if (e->isActiveAndEnabled()) e->ModifyMesh(_mesh);
    _builtRect = rectTransform()->rect();
    _dirty = false;
    // Start inverted so that the first vertex sets both bounds; an empty mesh leaves min above
    // max. Vertices added by effects are included.
    _meshMin = Vector2(1e30f);
    _meshMax = Vector2(-1e30f);
    for (const UIVertex& v : _mesh.vertices()) {
        _meshMin = glm::min(_meshMin, Vector2(v.position));
        _meshMax = glm::max(_meshMax, Vector2(v.position));
    }
}

const VertexHelper& Graphic::GetMesh() {
    // Comparing the rectangle catches layout changes that did not mark the graphic dirty.
    if (_dirty || MeshStale() || !(rectTransform()->rect() == _builtRect)) Rebuild();
    return _mesh;
}

// Mesh effects -------------------------------------------------------------------

void BaseMeshEffect::OnEnable() {
    if (auto* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}
void BaseMeshEffect::OnDisable() {
    if (auto* g = GetComponent<Graphic>()) g->SetVerticesDirty();
}

// The counts are passed in because the arrays grow here. Outline calls this four times with the
// original counts, so its copies are not copied again.
void Shadow::AppendShadow(std::vector<UIVertex>& verts, std::vector<uint32_t>& idx, size_t vertCount,
                          size_t indexCount, const Vector2& offset) const {
    uint32_t base = static_cast<uint32_t>(verts.size());
    for (size_t i = 0; i < vertCount; ++i) {
        // Copied to a local first, since push_back may move the array.
        UIVertex v = verts[i];
        v.position.x += offset.x;
        v.position.y += offset.y;
        Color32 c = Color32::From(effectColor);
        // An effect alpha of 128 over a vertex alpha of 128 gives 64.
        if (useGraphicAlpha) c.a = static_cast<uint8_t>(c.a * v.color.a / 255);
        v.color = c;
        verts.push_back(v);
    }
    for (size_t i = 0; i < indexCount; ++i) idx.push_back(base + idx[i]);
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    auto& verts = vh.vertices();
    auto& idx = vh.indices();
    size_t n = verts.size(), m = idx.size();
    AppendShadow(verts, idx, n, m, effectDistance);
    // Shadow first: move the copy in front of the original in draw order.
    std::vector<uint32_t> reordered;
    reordered.reserve(idx.size());
    // Only indices are reordered. For one quad, entries 6 to 11 move ahead of 0 to 5, and the
    // vertices stay where they are.
    reordered.insert(reordered.end(), idx.begin() + m, idx.end());
    reordered.insert(reordered.end(), idx.begin(), idx.begin() + m);
    idx = std::move(reordered);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    auto& verts = vh.vertices();
    auto& idx = vh.indices();
    size_t n = verts.size(), m = idx.size();
    const Vector2 d = effectDistance;
    // Four diagonal copies: a quad grows from 4 to 20 vertices and from 6 to 30 indices.
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    for (const auto& o : offsets) AppendShadow(verts, idx, n, m, o);
    std::vector<uint32_t> reordered;
    reordered.reserve(idx.size());
    reordered.insert(reordered.end(), idx.begin() + m, idx.end());
    reordered.insert(reordered.end(), idx.begin(), idx.begin() + m);
    idx = std::move(reordered);
}

}  // namespace engine
