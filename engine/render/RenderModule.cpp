/*
 * Turns main-camera culling into visibility changes for the renderers that are listening. Once the
 * hooks are installed, a pass in the frame loop's visibility phase compares fresh results with the
 * stored flags and notifies only where they differ. The rest of the code holds one replaceable
 * callback through which UI draw lists are collected.
 */
#include "engine/render/RenderModule.h"

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderModule::EnsureHooked() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    FrameLoop::AddHook(FramePhase::Visibility, [] { RenderModule::UpdateVisibility(); });
    GameObject::SetVisibilityListenerHook([](GameObject* go) {
        const bool on = go->visibilityListeners() > 0;
        for (MeshRenderer* r : go->GetComponents<MeshRenderer>())
            if (r->isActiveAndEnabled()) r->Listen(on);
    });
}

void RenderModule::UpdateVisibility() {
    Camera* cam = Camera::main();
    Frustum frustum;
    if (cam) frustum = cam->frustum();
    // Decide first, then notify: handlers may disable or destroy renderers.
    std::vector<std::pair<Ref<MeshRenderer>, bool>> changes;
    for (MeshRenderer* r : MeshRenderer::listening()) {
        // With no main camera the test stops at cam, so the unset frustum is not read and the
        // result is false. Layer 3 tests mask bit 8.
        bool visible = cam && r->mesh() && (cam->cullingMask & (1 << r->gameObject()->layer())) &&
                       frustum.Intersects(r->CachedBounds());
        if (visible != r->isVisible()) changes.emplace_back(r, visible);
    }
    for (auto& [ref, visible] : changes)
        if (MeshRenderer* r = ref.get(); r && r->isActiveAndEnabled()) r->SetVisible(visible, true);
}

}  // namespace engine

#include "engine/render/UIDrawList.h"

namespace engine {
namespace {
UIRenderBridge::Provider& BridgeProvider() {
    static auto* p = new UIRenderBridge::Provider();
    return *p;
}
}  // namespace
void UIRenderBridge::SetProvider(Provider p) { BridgeProvider() = std::move(p); }
void UIRenderBridge::Collect(std::vector<const UIDrawList*>& out) {
    // Without a provider, out stays as the caller passed it.
    if (BridgeProvider()) BridgeProvider()(out);
}
}  // namespace engine
