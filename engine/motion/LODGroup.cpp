/*
 * Swaps the object's mesh by how large its bounds look to the main camera. ManualUpdate turns the
 * bounds into a share of the view height, LevelFor turns that into an index, and Show sets the
 * mesh.
 */
#include "engine/motion/LODGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void LODGroup::Awake() {
    if (onCreated) onCreated(this);
}

float LODGroup::RelativeHeight(const Camera& camera, const Bounds& bounds) {
    const float size = Vec3::Magnitude(bounds.size());
    const float distance = Vec3::Distance(camera.transform()->position(), bounds.center);
    if (camera.orthographic) return size / std::max(1e-4f, camera.orthographicSize * 2.f);
    // The height of the view at the box's distance: at 10 units with a 60 degree field it is about
    // 11.5, so a box with a diagonal of 5.77 gives 0.5.
    const float view = 2.f * distance * std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A camera at the box's center would divide by nearly zero; the box then counts as filling the
    // view.
    return view <= 1e-4f ? 1.f : size / view;
}

int LODGroup::LevelFor(float relativeHeight) const {
    for (size_t i = 0; i < levels.size(); ++i)
        if (relativeHeight >= levels[i].screenRelativeHeight) return static_cast<int>(i);
    return levels.empty() ? 0 : static_cast<int>(levels.size()) - 1;
}

void LODGroup::ManualUpdate() {
    Camera* cam = Camera::main();
    if (!cam || levels.empty()) return;
    MeshRenderer* r = Renderer();
    if (!r) return;
    Show(LevelFor(RelativeHeight(*cam, r->bounds())));
}

void LODGroup::Show(int level) {
    _current = level;
    if (level < 0 || level >= static_cast<int>(levels.size()) || !levels[level].mesh) return;
    if (auto* filter = Filter(); filter && filter->sharedMesh != levels[level].mesh)
        filter->set_mesh(levels[level].mesh);
}

}  // namespace engine

namespace engine {

MeshRenderer* LODGroup::Renderer() {
    MeshRenderer* r = _renderer.get();
    if (!r) _renderer = r = GetComponent<MeshRenderer>();
    return r;
}

MeshFilter* LODGroup::Filter() {
    MeshFilter* f = _filter.get();
    if (!f) _filter = f = GetComponent<MeshFilter>();
    return f;
}

}  // namespace engine
