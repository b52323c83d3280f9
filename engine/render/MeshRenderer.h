#pragma once
// Drawable objects: a MeshFilter holds the mesh, a MeshRenderer the material. The
// renderer only reads them. Visibility (OnBecameVisible/OnBecameInvisible on the
// renderer's object) follows the main camera's frustum, headless too.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Mesh> mesh() const { return sharedMesh; }
    void set_mesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

class MeshRenderer : public Behaviour {
public:
    // The material shared with other renderers.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own copy of the material, made on first use.
    Material* material();
    void set_material(std::shared_ptr<Material> m) { sharedMaterial = std::move(m); _ownsInstance = false; }

    // Draws with this colour instead of the material's, without copying the material.
    void SetColorOverride(const Color& c) { _colorOverride = c; }
    void ClearColorOverride() { _colorOverride.reset(); }
    const std::optional<Color>& colorOverride() const { return _colorOverride; }
    virtual Color drawColor() const;

    // The mesh of the MeshFilter on the same object.
    virtual Mesh* mesh() const;
    // World-space box of the mesh.
    Bounds bounds() const;
    // In the main camera's view at the last visibility pass.
    bool isVisible() const { return _visible; }

    // Adds a filter and a renderer to an object in one call.
    static MeshRenderer* Add(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    void OnEnable() override;
    void OnDisable() override;

    // Renderer internals.
    static const std::vector<MeshRenderer*>& all();
    // The enabled renderers whose object has a visibility listener, in a stable order.
    static const std::vector<MeshRenderer*>& listening();
    void Listen(bool on);
    const Bounds& CachedBounds() const;
    bool wantsVisibilityEvents() const;
    void SetVisible(bool visible, bool notify);

private:
    std::optional<Color> _colorOverride;
    bool _ownsInstance = false;
    bool _visible = false;
    mutable Ref<MeshFilter> _filter;
    mutable Bounds _bounds;
    mutable uint64_t _boundsTransformVersion = 0, _boundsMeshVersion = 0;
    mutable const Mesh* _boundsMesh = nullptr;
    mutable size_t _listenerComponentCount = 0;
    mutable bool _listener = false;
    int _slot = -1;
    int _listenSlot = -1;
};

// A sprite in the 3D scene: a quad in the object's x-y plane, sprite-sized (pixels per
// unit), drawn unlit and alpha blended in the sprite's colour.
class SpriteRenderer : public MeshRenderer {
public:
    SpriteRenderer();
    std::shared_ptr<Sprite> sprite() const { return _sprite; }
    void set_sprite(std::shared_ptr<Sprite> s);
    Color color() const { return _color; }
    void set_color(const Color& c) { _color = c; }
    bool flipX = false, flipY = false;

    Color drawColor() const override;
    Mesh* mesh() const override;

private:
    std::shared_ptr<Sprite> _sprite;
    Color _color = Color::white();
    mutable std::shared_ptr<Mesh> _quad;
    mutable bool _quadFlipX = false, _quadFlipY = false;
};

}  // namespace engine
