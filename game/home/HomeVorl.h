/*
 * Declares the component that holds the preview model and remembers the parameters it was made
 * from.
 */
#pragma once
// The 3D preview of the player's skin on the home screen.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/home/Skin.h"

struct SkinParameters;

class HomeVorl : public engine::MonoBehaviour {
public:
    static constexpr float PREVIEW_SIZE = 0.15f;
    engine::Ref<engine::Transform> skinContainer;

    void SetSkin(const SkinParameters* skin);
    void DisplayWithAnimation(bool state);
    void PlaySkinFX();
    void StopSkinFX();
    Skin* CurrentSkin() const { return _currentSkin.get(); }
    const SkinParameters* CurrentSkinParameters() const { return _currentSkinParameters; }

private:
    engine::Ref<Skin> _currentSkin;
    // Not owned. SetSkin stores it even when no model could be created, so it can be set while
    // _currentSkin is empty.
    const SkinParameters* _currentSkinParameters = nullptr;
    engine::Tween _displayTween;
};
