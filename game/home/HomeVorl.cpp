/*
 * Swaps and animates the skin model shown on the home screen. SetSkin replaces the model; the
 * display and effect calls act on the current one and do nothing without it.
 */
#include "game/home/HomeVorl.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenProperties.h"
#include "game/home/Skin.h"
#include "game/home/SkinParameters.h"

void HomeVorl::SetSkin(const SkinParameters* skin) {
    if (_currentSkin) engine::GameObject::Destroy(_currentSkin->gameObject());
    // Cleared at once, so the early returns below leave no reference to the destroyed model.
    _currentSkin = nullptr;
    _currentSkinParameters = skin;
    if (!skin || !skinContainer) return;
    engine::GameObject* go = engine::Instantiate(skin->skinTemplate, skinContainer.get());
    if (!go) return;
    Skin* s = go->GetComponent<Skin>();
    // A template without a Skin component is given one, as the later calls depend on it.
    if (!s) s = go->AddComponent<Skin>();
    _currentSkin = s;
    s->SetSize(PREVIEW_SIZE);
    go->transform()->set_localRotation(engine::Quat::Euler(skin->startRotation));
}

void HomeVorl::DisplayWithAnimation(bool state) {
    _displayTween.Kill();
    if (!_currentSkin) return;
    engine::Transform* t = _currentSkin->transform();
    if (state) {
        t->set_localScale(engine::Vector3(0));
        _displayTween = engine::TweenLocalScale(t, engine::Vector3(1), 0.2f);
    } else {
        t->set_localScale(engine::Vector3(1));
        // Only x and z shrink, so the model narrows to a vertical line.
        _displayTween = engine::TweenLocalScale(t, engine::Vector3(0, 1, 0), 0.2f);
    }
}

void HomeVorl::PlaySkinFX() {
    if (_currentSkin) _currentSkin->PlayFX();
}

void HomeVorl::StopSkinFX() {
    if (_currentSkin) _currentSkin->StopFX();
}
