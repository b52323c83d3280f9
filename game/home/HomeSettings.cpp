/*
 * Runs the settings popup, the vibration switch and the privacy row. Opening hides the other home
 * widgets and closing brings them back, but only once the fade out has finished. A flag set at the
 * end of the fade in guards closing. Vibration state lives in the player data, and the icon and
 * text are redrawn from it after each change. Whether the privacy row shows is decided by an
 * answer from the ad manager.
 */
#include "game/home/HomeSettings.h"

#include "engine/text/Formatter.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/VibrationUtils.h"
#include "game/home/HomeManager.h"

using engine::Ease;

void HomeSettings::Awake() {
    if (settingsPopupObject) settingsPopupObject->SetActive(false);
}

void HomeSettings::Start() {
    if (LocalizationManager::GetLanguage() == "Japanese" && vibrationText) vibrationText->set_fontSize(9);
    // Draws the state without the vibration that UpdateVibrationButton adds, so entering the home
    // screen does not shake the phone.
    ShowVibrationState();
    engine::Ref<HomeSettings> self(this);
    if (AdManager* ads = QuobixServiceLocator::Ads())
        ads->RequestGdprApplicability([self](bool b) {
            // The answer may come after this object is gone, so the reference is checked first.
            if (self) self->OnGDPRApplicabiliy(b);
        });
}

void HomeSettings::DisplayWithAnimation(bool state) {
    _displayTween.Kill();
    if (!settingsButton) return;
    _displayTween = engine::TweenAnchorPosX(settingsButton.get(), state ? IN_X : OUT_X, 0.2f);
    if (state) _displayTween.SetEase(Ease::OutBack);
}

void HomeSettings::ShowVibrationState() {
    const bool on = PlayerData::Instance()->Vibrations();
    if (vibrationIcon) vibrationIcon->set_sprite(on ? vibrationOnSprite : vibrationOffSprite);
    if (vibrationText)
        vibrationText->set_text(engine::Formatter::Format("{0}\n{1}", LocalizationManager::GetTranslation("TXT_VIBRATIONS"),
                                                          LocalizationManager::GetTranslation(on ? "TXT_YES" : "TXT_NO")));
}

void HomeSettings::UpdateVibrationButton() {
    ShowVibrationState();
    // Switching vibrations on gives a sample at once; switching them off stays silent.
    if (PlayerData::Instance()->Vibrations()) VibrationUtils::StrongVibrate();
}

void HomeSettings::CALLBACK_BUTTON_ToggleVibrations() {
    PlayerData* data = PlayerData::Instance();
    // The new value is stored before the button is redrawn, because the redraw reads it back from
    // the player data.
    data->SetVibrations(!data->Vibrations());
    data->SaveData();
    UpdateVibrationButton();
}

void HomeSettings::CALLBACK_BUTTON_OpenSettings() {
    _canClosePopup = false;
    if (settingsPopupObject) settingsPopupObject->SetActive(true);
    if (HomeManager* home = HomeManager::Instance()) home->DisplayHomeUI(false);
    engine::Ref<HomeSettings> self(this);
    if (fadeImage) {
        // Starts fully transparent, so reopening does not begin from a leftover alpha; the fade
        // then goes to 0.4 black.
        fadeImage->set_color(engine::Color(0, 0, 0, 0));
        engine::TweenFade(fadeImage.get(), 0.4f, 0.3f).OnComplete([self] {
            if (self) self->_canClosePopup = true;
        });
    } else {
        // With no fade image there is no end of fade to wait for, and the popup could otherwise
        // never be closed.
        _canClosePopup = true;
    }
    if (popupTransform) {
        popupTransform->set_anchoredPosition({0, -600});
        // The panel waits 0.2 seconds and moves for 0.2, ending at 0.4, while closing is allowed
        // from 0.3 on.
        engine::TweenAnchorPosY(popupTransform.get(), 30.f, 0.2f).SetDelay(0.2f).SetEase(Ease::OutBack);
    }
}

void HomeSettings::CALLBACK_BUTTON_CloseSettings() {
    if (!_canClosePopup) return;
    _canClosePopup = false;
    engine::Ref<HomeSettings> self(this);
    // Shared by the animated and the immediate close, so both hide the popup before the home
    // widgets return.
    auto closed = [self] {
        if (!self) return;
        if (self->settingsPopupObject) self->settingsPopupObject->SetActive(false);
        if (HomeManager* home = HomeManager::Instance()) home->DisplayHomeUI(true);
    };
    if (fadeImage) {
        engine::Tweens::Kill(fadeImage.get());
        engine::TweenFade(fadeImage.get(), 0.f, 0.3f).OnComplete(closed);
    } else {
        closed();
    }
    if (popupTransform) {
        // The opening slide can still be running for its last 0.1 second; it is stopped and the
        // panel set to its resting place before sliding out. The slide takes 0.2 seconds, so the
        // panel is gone before the 0.3 second fade switches the popup off.
        engine::Tweens::Kill(popupTransform.get());
        popupTransform->set_anchoredPosition({0, 30});
        engine::TweenAnchorPosY(popupTransform.get(), -600.f, 0.2f);
    }
}

void HomeSettings::CALLBACK_BUTTON_ShowPrivacyPolicy() {
    if (AdManager* ads = QuobixServiceLocator::Ads()) ads->ShowGDPRSettings();
}

void HomeSettings::OnGDPRApplicabiliy(bool b) {
    if (GDPRObject) GDPRObject->SetActive(b);
}
