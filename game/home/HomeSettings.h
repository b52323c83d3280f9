/*
 * Ties the settings button to its popup and keeps the little state they need: the button's current
 * slide and whether the popup may close yet. The vibration setting itself is not stored here but
 * read from the player data.
 */
#pragma once
// The settings button and popup of the home screen: vibration switch and privacy row.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class HomeSettings : public engine::MonoBehaviour {
public:
    // Anchored x of the button when shown and when slid away.
    static constexpr float IN_X = 110, OUT_X = 250;

    engine::Ref<engine::RectTransform> settingsButton;
    engine::Ref<engine::GameObject> settingsPopupObject;
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::RectTransform> popupTransform;
    engine::Ref<engine::Image> vibrationIcon;
    std::shared_ptr<engine::Sprite> vibrationOnSprite, vibrationOffSprite;
    engine::Ref<engine::Text> vibrationText;
    // The privacy row, switched by OnGDPRApplicabiliy; until that is called it stays as the scene
    // set it.
    engine::Ref<engine::GameObject> GDPRObject;

    void Awake() override;
    void Start() override;
    void DisplayWithAnimation(bool state);
    void CALLBACK_BUTTON_ToggleVibrations();
    void CALLBACK_BUTTON_OpenSettings();
    void CALLBACK_BUTTON_CloseSettings();
    void CALLBACK_BUTTON_ShowPrivacyPolicy();
    void OnGDPRApplicabiliy(bool b);
    bool CanClosePopup() const { return _canClosePopup; }

private:
    void ShowVibrationState();
    void UpdateVibrationButton();
    engine::Tween _displayTween;
    // True only between the end of the opening fade and the next accepted close or new opening.
    bool _canClosePopup = false;
};
