/*
 * Passes the match's camera requests on to the smooth follower and fades the grey-scale effect
 * itself. Target and distances take effect when the follower next moves the camera. Both
 * references are optional, and a request to a missing one is dropped.
 */
#include "game/match/CameraManager.h"

#include "engine/render/GrayscaleEffect.h"
#include "game/match/CameraSmoothFollow.h"

using namespace engine;

void CameraManager::Awake() {
    Instance.Set(this);
    if (GrayscaleEffect* g = references.grayscale.get()) g->set_enabled(false);
}

void CameraManager::SetTarget(Transform* target) {
    _target = target;
    if (CameraSmoothFollow* f = references.smoothFollow.get()) f->target = target;
}

void CameraManager::SetDistance(float distance, float height) {
    CameraSmoothFollow* f = references.smoothFollow.get();
    if (!f) return;
    f->SetDistance(distance);
    f->SetHeight(height);
}

void CameraManager::SnapDistance(float distance, float height) {
    if (CameraSmoothFollow* f = references.smoothFollow.get()) f->SnapDistance(distance, height);
}

void CameraManager::ToggleGrayscale(bool s) {
    // A fade still running is stopped first; otherwise an earlier fade-out could finish later and
    // disable the effect just switched on.
    if (_grayscaleTween) _grayscaleTween.Kill();
    GrayscaleEffect* g = references.grayscale.get();
    if (!g) return;
    Ref<GrayscaleEffect> effect(g);
    auto get = [effect] { return effect ? effect->strength() : 0.f; };
    auto set = [effect](const float& v) {
        if (effect) effect->set_strength(v);
    };
    if (s) {
        g->set_enabled(true);
        g->set_strength(0);
        _grayscaleTween = Tweens::To<float>(get, set, 1.f, GRAYSCALE_FADE).SetTarget(g);
    } else {
        // The effect stays enabled while its strength falls to 0 and is switched off only at the
        // end, so the colour returns gradually.
        g->set_strength(1);
        _grayscaleTween = Tweens::To<float>(get, set, 0.f, GRAYSCALE_FADE).SetTarget(g).OnComplete([effect] {
            if (effect) effect->set_enabled(false);
        });
    }
}
