#pragma once
// Everything a canvas draws is a Graphic: it fills a VertexHelper with vertices in its
// RectTransform's local space (OnPopulateMesh), mesh effects on the same object may
// change them (outline, shadow), and the canvas batches the result each drawn frame.
// Widgets that draw their own quads override OnPopulateMesh and call SetVerticesDirty().
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class VertexHelper {
public:
    void Clear() {
        _verts.clear();
        _indices.clear();
    }
    int currentVertCount() const { return static_cast<int>(_verts.size()); }
    int currentIndexCount() const { return static_cast<int>(_indices.size()); }
    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0) {
        _verts.push_back({position, color, uv0});
    }
    void AddVert(const UIVertex& v) { _verts.push_back(v); }
    void AddTriangle(int a, int b, int c) {
        _indices.push_back(static_cast<uint32_t>(a));
        _indices.push_back(static_cast<uint32_t>(b));
        _indices.push_back(static_cast<uint32_t>(c));
    }
    // Four corners in order; two triangles (0,1,2) and (2,3,0).
    void AddUIVertexQuad(const UIVertex quad[4]) {
        int start = currentVertCount();
        for (int i = 0; i < 4; ++i) AddVert(quad[i]);
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    void PopulateUIVertex(UIVertex& v, int i) const { v = _verts.at(i); }
    void SetUIVertex(const UIVertex& v, int i) { _verts.at(i) = v; }
    // Every triangle's three vertices in a row.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Replaces the contents with a stream of triangles.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    std::vector<UIVertex>& vertices() { return _verts; }
    const std::vector<UIVertex>& vertices() const { return _verts; }
    std::vector<uint32_t>& indices() { return _indices; }
    const std::vector<uint32_t>& indices() const { return _indices; }

private:
    std::vector<UIVertex> _verts;
    std::vector<uint32_t> _indices;
};

class Graphic : public Behaviour {
public:
    Graphic() { RectTransform::ComponentsChanged(); }
    ~Graphic() override;

    Color color() const { return _color; }
    void set_color(const Color& c);
    // Multiplies the colour at draw time (buttons tint their graphic with it).
    Color tint() const { return _tint; }
    void set_tint(const Color& c);
    bool raycastTarget = true;

    // Null: the canvas's default material. Interface shaders: "UI/Default", "UI/Additive", ...
    std::shared_ptr<Material> material() const { return _material; }
    void set_material(std::shared_ptr<Material> m);
    virtual Texture* mainTexture() const { return nullptr; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    void SetVerticesDirty() { _dirty = true; }
    void SetMaterialDirty() { _dirty = true; }
    void SetAllDirty() { _dirty = true; }
    void SetLayoutDirty() { RectTransform::BumpLayoutVersion(); }
    bool verticesDirty() const { return _dirty; }

    // The mesh in local space, rebuilt when dirty or when the rect changed.
    const VertexHelper& GetMesh();
    void Rebuild();
    // The local box of the last built mesh (for culling against masks).
    Vector2 meshMin() const { return _meshMin; }
    Vector2 meshMax() const { return _meshMax; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Default: one quad over the rect in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // True when the mesh must be rebuilt although nothing was marked (e.g. font atlas).
    virtual bool MeshStale() const { return false; }

private:
    Color _color = Color::white();
    Color _tint = Color::white();
    std::shared_ptr<Material> _material;
    VertexHelper _mesh;
    bool _dirty = true;
    Rect _builtRect{0, 0, -1, -1};
    Vector2 _meshMin{0}, _meshMax{0};
};

// Components on a graphic's object that change its mesh after it was built.
class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    void OnEnable() override;
    void OnDisable() override;
};

// A copy of the graphic under it, offset and tinted.
class Shadow : public BaseMeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    void ModifyMesh(VertexHelper& vh) override;

protected:
    void AppendShadow(std::vector<UIVertex>& verts, std::vector<uint32_t>& idx, size_t vertCount, size_t indexCount,
                      const Vector2& offset) const;
};

// Four shadows around the graphic.
class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
