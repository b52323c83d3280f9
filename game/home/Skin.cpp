/*
 * Passes a size ratio to the parts of a skin, plays and stops its particles, and cycles the places
 * of a rainbow skin's meshes. SetSize reaches the listeners, and each turns the ratio into a scale
 * or a height between its own two bounds. Component lists are gathered at first use and kept as
 * references that are tested before each call.
 */
#include "game/home/Skin.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"

namespace {

float Lerp(float a, float b, float t) { return engine::Mathf::Lerp(a, b, t); }  // clamps t

template <class T>
std::vector<engine::Ref<T>> Gather(const engine::GameObject* root, bool includeInactive) {
    std::vector<engine::Ref<T>> out;
    for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.emplace_back(c);
    return out;
}

// Each pass resolves the reference again after the wait, so a rainbow destroyed meanwhile ends the
// routine, as does one without places. k wraps to 0 at n.
engine::Routine Cycle(CustomSkinRainbow* rainbow) {
    engine::Ref<CustomSkinRainbow> self(rainbow);
    int k = 0;
    for (;;) {
        CustomSkinRainbow* r = self.get();
        if (!r) co_return;
        const int n = static_cast<int>(r->localPositions.size());
        if (n == 0) co_return;
        r->ApplyStep(k);
        if (++k >= n) k = 0;
        co_await engine::WaitForSeconds(CustomSkinRainbow::STEP_SECONDS);
    }
}

}  // namespace

void Skin::GatherListeners() {
    if (_listenersGathered) return;
    _listenersGathered = true;
    // Listeners on inactive children are left out and the list is not gathered again, so one
    // switched on later gets no size.
    _resizeListeners = Gather<SkinResizeListener>(gameObject(), false);
}

void Skin::GatherParticles() {
    if (_particlesGathered) return;
    _particlesGathered = true;
    _particles = Gather<engine::ParticleSystem>(gameObject(), true);
}

void Skin::SetSize(float ratio) {
    GatherListeners();
    for (const auto& l : _resizeListeners)
        if (SkinResizeListener* listener = l.get()) listener->OnSizeChanged(ratio);
    _currentSize = ratio;
}

void Skin::PlayFX() {
    GatherParticles();
    for (const auto& p : _particles)
        if (engine::ParticleSystem* ps = p.get()) ps->Play();
}

void Skin::StopFX() {
    GatherParticles();
    for (const auto& p : _particles)
        if (engine::ParticleSystem* ps = p.get()) ps->Stop();
}

void SkinResizeParticle::OnSizeChanged(float ratio) {
    if (!_gathered) {
        _gathered = true;
        _particles = Gather<engine::ParticleSystem>(gameObject(), true);
    }
    // Ratio 0.5 with the default bounds 1 and 20 gives 10.5 on all three axes; a ratio above 1
    // stays at 20.
    const float v = Lerp(references.minSize, references.maxSize, ratio);
    for (const auto& p : _particles)
        if (engine::ParticleSystem* ps = p.get()) ps->transform()->set_localScale({v, v, v});
}

void SkinResizePipe::OnSizeChanged(float ratio) {
    if (engine::Transform* t = references.upTransform.get())
        t->set_localScale({1.f, Lerp(references.minSize, references.maxSize, ratio), 1.f});
}

void SkinResizeThickness::OnSizeChanged(float ratio) {
    if (engine::Transform* t = references.upTransform.get())
        t->set_localPosition({0.f, Lerp(references.minY, references.maxY, ratio), 0.f});
}

void SkinResizeTransform::OnSizeChanged(float ratio) {
    if (engine::Transform* t = references.upTransform.get())
        t->set_localScale({1.f, Lerp(references.minSize, references.maxSize, ratio), 1.f});
}

void CustomSkinRainbow::Start() {
    rendTransforms.clear();
    localPositions.clear();
    for (size_t j = 0; j < renderers.size(); ++j) {
        engine::MeshRenderer* r = renderers[j].get();
        // A missing renderer takes no slot in the two parallel lists, but colours go by the
        // original index j: without renderer 1, renderer 2 keeps colour 2 and takes slot 1.
        if (!r) continue;
        // The renderer keeps its shared material; only its own colour changes.
        if (j < colors.size()) r->SetColorOverride(colors[j]);
        rendTransforms.emplace_back(r->transform());
        localPositions.push_back(r->transform()->localPosition());
    }
    StartCoroutine(Cycle(this));
}

void CustomSkinRainbow::ApplyStep(int k) {
    const size_t n = localPositions.size();
    if (n == 0) return;
    // Places come from the list recorded at start, not from where the meshes are now, so steps do
    // not accumulate. With three meshes and k = 1 they take places 1, 2 and 0.
    for (size_t i = 0; i < rendTransforms.size() && i < n; ++i)
        if (engine::Transform* t = rendTransforms[i].get()) t->set_localPosition(localPositions[(i + static_cast<size_t>(k)) % n]);
}
