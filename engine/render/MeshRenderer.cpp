/*
 * Keeps lists of the enabled renderers, of those with a visibility listener and of the enabled
 * lights, and works out what a renderer draws: its mesh, colour, material and world box. OnEnable
 * and OnDisable move an object in and out of the lists, which hold plain pointers and own nothing.
 * Mesh lookup, bounds and the sprite quad are worked out on demand inside const methods and kept
 * in mutable fields until their inputs change. A sprite renderer replaces only mesh() and
 * drawColor(); bounds and list handling reach its quad through the virtual mesh().
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& List() {
    // Allocated once and never freed, so the list still exists if a renderer is disabled during
    // static destruction at exit.
    static auto* v = new std::vector<MeshRenderer*>();
    return *v;
}
std::vector<MeshRenderer*>& ListeningList() {
    static auto* v = new std::vector<MeshRenderer*>();
    return *v;
}
std::vector<Light*>& Lights() {
    static auto* v = new std::vector<Light*>();
    return *v;
}
Color g_ambient{0.45f, 0.45f, 0.5f, 1.f};
}  // namespace

// MeshRenderer ------------------------------------------------------------------

Material* MeshRenderer::material() {
    // The first call swaps the shared material for a clone, or a new one if there was none; later
    // calls return that same copy. set_material clears the flag, so the next call clones again.
    if (!_ownsInstance) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        _ownsInstance = true;
    }
    return sharedMaterial.get();
}

Color MeshRenderer::drawColor() const {
    if (_colorOverride) return *_colorOverride;
    return sharedMaterial ? sharedMaterial->color : Color::white();
}

Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = _filter.get();
    // A lookup that finds no filter is repeated on the next call, so a filter added later is
    // picked up.
    if (!f) {
        f = GetComponent<MeshFilter>();
        _filter = f;
    }
    return f ? f->sharedMesh.get() : nullptr;
}

const Bounds& MeshRenderer::CachedBounds() const {
    const Mesh* m = mesh();
    Transform* t = transform();
    if (!m) {
        // Without a mesh the box shrinks to a point at the object's position.
        _bounds = Bounds(t->position(), Vector3(0));
        return _bounds;
    }
    // The box is rebuilt when the mesh, its version or the transform's version differs from the
    // last build. Edits to a mesh's bounds therefore need MarkChanged() to show up here.
    if (_boundsMesh != m || _boundsMeshVersion != m->version() || _boundsTransformVersion != t->version()) {
        _bounds = m->bounds.Transformed(t->localToWorldMatrix());
        _boundsMesh = m;
        _boundsMeshVersion = m->version();
        _boundsTransformVersion = t->version();
    }
    return _bounds;
}
Bounds MeshRenderer::bounds() const { return CachedBounds(); }

bool MeshRenderer::wantsVisibilityEvents() const {
    const auto& comps = gameObject()->components();
    // The component count serves as the cache key: the callback flags are scanned again only when
    // it changes.
    if (comps.size() != _listenerComponentCount) {
        _listenerComponentCount = comps.size();
        _listener = false;
        for (const auto& c : comps)
            if (c->callbackFlags() & CB_Visibility) _listener = true;
    }
    return _listener;
}

void MeshRenderer::SetVisible(bool visible, bool notify) {
    if (_visible == visible) return;
    // Stored before the event goes out, so a handler that asks isVisible() gets the new state.
    _visible = visible;
    if (notify && wantsVisibilityEvents()) gameObject()->SendBecameVisible(visible);
}

MeshRenderer* MeshRenderer::Add(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    // An existing filter is reused and its mesh replaced.
    MeshFilter* f = go->GetComponent<MeshFilter>();
    if (!f) f = go->AddComponent<MeshFilter>();
    f->sharedMesh = std::move(mesh);
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::move(material);
    return r;
}

void MeshRenderer::OnEnable() {
    RenderModule::EnsureHooked();
    auto& l = List();
    _slot = static_cast<int>(l.size());
    l.push_back(this);
    if (gameObject()->visibilityListeners() > 0) Listen(true);
}

void MeshRenderer::Listen(bool on) {
    auto& l = ListeningList();
    if (on == (_listenSlot >= 0)) return;
    if (on) {
        _listenSlot = static_cast<int>(l.size());
        l.push_back(this);
        return;
    }
    // Keeps the others in their order: the pass's order stays that of enabling.
    l.erase(l.begin() + _listenSlot);
    // Everyone behind the gap moves down one: removing B from A, B, C takes C from slot 2 to 1.
    for (size_t i = static_cast<size_t>(_listenSlot); i < l.size(); ++i) l[i]->_listenSlot = static_cast<int>(i);
    _listenSlot = -1;
}
void MeshRenderer::OnDisable() {
    auto& l = List();
    if (_slot >= 0 && _slot < static_cast<int>(l.size()) && l[_slot] == this) {
        // The last renderer fills the gap, so removal takes constant time but does not keep the
        // order. Disabling A in A, B, C leaves C, B, with C's slot now 0.
        l[_slot] = l.back();
        l[_slot]->_slot = _slot;
        l.pop_back();
    }
    // Cleared only after the swap, because a renderer that is itself last has just had its slot
    // rewritten.
    _slot = -1;
    Listen(false);
    SetVisible(false, true);
}
const std::vector<MeshRenderer*>& MeshRenderer::all() { return List(); }
const std::vector<MeshRenderer*>& MeshRenderer::listening() { return ListeningList(); }

// SpriteRenderer ------------------------------------------------------------------

SpriteRenderer::SpriteRenderer() {
    auto m = Material::Create("Unlit/Transparent");
    m->cullMode = CullMode::Off;
    set_material(m);
}

void SpriteRenderer::set_sprite(std::shared_ptr<Sprite> s) {
    // Compares pointers, so a sprite edited in place keeps its old quad.
    if (s == _sprite) return;
    _sprite = std::move(s);
    _quad.reset();
    if (sharedMaterial) sharedMaterial->mainTexture = _sprite ? _sprite->texture : nullptr;
}

Color SpriteRenderer::drawColor() const { return _color; }

Mesh* SpriteRenderer::mesh() const {
    if (!_sprite) return nullptr;
    // The flip flags are public fields with no setter, so a change is noticed here by comparing
    // them with those the quad was built with.
    if (!_quad || _quadFlipX != flipX || _quadFlipY != flipY) {
        _quad = std::make_shared<Mesh>("Sprite " + _sprite->name);
        float w = _sprite->rect.width / _sprite->pixelsPerUnit, h = _sprite->rect.height / _sprite->pixelsPerUnit;
        // The pivot is a fraction of the size and lands on the object's origin. A 100 by 50 rect
        // at 100 pixels per unit with pivot (0.5, 0.5) spans -0.5 to 0.5 in x and -0.25 to 0.25 in
        // y.
        float x0 = -_sprite->pivot.x * w, y0 = -_sprite->pivot.y * h;
        Vector4 uv = _sprite->outerUV();
        // Flipping swaps texture coordinates rather than corners, so the winding and the pivot
        // stay as they are.
        if (flipX) std::swap(uv.x, uv.z);
        if (flipY) std::swap(uv.y, uv.w);
        _quad->vertices = {{x0, y0, 0}, {x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}};
        _quad->normals.assign(4, Vector3(0, 0, -1));
        _quad->uv = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
        _quad->triangles = {0, 1, 2, 0, 2, 3};
        _quad->RecalculateBounds();
        _quad->MarkChanged();
        _quadFlipX = flipX;
        _quadFlipY = flipY;
    }
    return _quad.get();
}

// Light -----------------------------------------------------------------------

const std::vector<Light*>& Light::allLights() { return Lights(); }
Light* Light::sun() {
    // The directional light enabled first wins; when it is disabled, the next in enabling order
    // takes over.
    for (Light* l : Lights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}
void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }

Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::set_ambientLight(const Color& c) { g_ambient = c; }
// Repeats the starting value of g_ambient, so the two must be changed together.
void RenderSettings::Reset() { g_ambient = {0.45f, 0.45f, 0.5f, 1.f}; }

}  // namespace engine
