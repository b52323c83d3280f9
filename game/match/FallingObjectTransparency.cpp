/*
 * Swaps an object between its own renderers and those of a twin copied from it under the same
 * transform. Init builds the twin once, with its renderers off, and fills the two lists that
 * SetTransparent switches. Init has to run first, as SetTransparent on empty lists records the
 * state but shows nothing. The twin moves with the object, while its parts keep the local poses
 * their originals had at Init.
 */
#include "game/match/FallingObjectTransparency.h"

#include "engine/render/MeshRenderer.h"
#include "game/match/TransparencyManager.h"

using namespace engine;

namespace {

// Mirrors the drawn part of `source` under `parent`: transforms and meshes only.
void CopyMeshes(Transform* source, Transform* parent, const std::shared_ptr<Material>& material,
                std::vector<Ref<MeshRenderer>>& out) {
    const std::vector<Transform*> children = source->children();
    for (Transform* child : children) {
        // The twin is itself a child of the object being copied; without this skip it would be
        // copied into itself.
        if (child == parent) continue;
        GameObject* from = child->gameObject();
        GameObject* to = GameObject::Create(from->name(), parent);
        to->set_layer(from->layer());
        to->transform()->set_localPosition(child->localPosition());
        to->transform()->set_localRotation(child->localRotation());
        to->transform()->set_localScale(child->localScale());
        if (MeshRenderer* r = from->GetComponent<MeshRenderer>()) {
            MeshFilter* f = from->GetComponent<MeshFilter>();
            MeshRenderer* copy = MeshRenderer::Add(to, f ? f->sharedMesh : nullptr, material ? material : r->sharedMaterial);
            copy->set_enabled(false);
            out.emplace_back(copy);
        }
        if (!from->activeSelf()) to->SetActive(false);
        CopyMeshes(child, to->transform(), material, out);
    }
}

}  // namespace

void FallingObjectTransparency::Init() {
    if (_twin) return;
    _opaqueRenderers.clear();
    _transparentRenderers.clear();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) _opaqueRenderers.emplace_back(r);

    // Stays null when there is no manager, and each copy then falls back on its original's
    // material.
    std::shared_ptr<Material> material;
    if (TransparencyManager* m = TransparencyManager::Instance.get()) material = m->TransparentMaterial();
    GameObject* twin = GameObject::Create(name() + " (Transparent)", transform());
    twin->set_layer(gameObject()->layer());
    // With an identity pose under the object, the copied local poses land exactly on the
    // originals.
    twin->transform()->set_localPosition(Vec3::zero);
    twin->transform()->set_localRotation(Quat::identity);
    twin->transform()->set_localScale(Vec3::one);
    // The object's own mesh, then its children's.
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) {
        MeshFilter* f = GetComponent<MeshFilter>();
        MeshRenderer* copy = MeshRenderer::Add(twin, f ? f->sharedMesh : nullptr, material ? material : r->sharedMaterial);
        copy->set_enabled(false);
        _transparentRenderers.emplace_back(copy);
    }
    CopyMeshes(transform(), twin->transform(), material, _transparentRenderers);
    // The twin starts hidden and shows only while the object is see-through.
    for (const Ref<MeshRenderer>& r : _transparentRenderers) _opaqueRenderers.push_back(r);
    _twin = twin;
}

void FallingObjectTransparency::SetTransparent(bool state) {
    if (state == _isTransparent) return;
    _isTransparent = state;
    for (const Ref<MeshRenderer>& r : _opaqueRenderers)
        if (r) r->set_enabled(!state);
    // The twin's renderers are in both lists, so this loop has to run second: with state false the
    // first loop turns them on and this one turns them off again.
    for (const Ref<MeshRenderer>& r : _transparentRenderers)
        if (r) r->set_enabled(state);
}
