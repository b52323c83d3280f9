/*
 * Fills the match loading screen from outside calls. Awake decides once whether the event picture
 * shows, Show and Hide toggle the root object, and the setters pass translation keys through
 * LocalizationManager before writing labels. UpdateLoading drives the bar and its caption from one
 * fraction, so the two agree.
 */
#include "game/match/UILoading.h"

#include "engine/text/Formatter.h"
#include "game/foundation/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/Links.h"
#include "game/match/GameModeManager.h"

using namespace engine;

void UILoading::Awake() {
    GameModeManager* modes = GameModeManager::Instance();
    const bool show = Links::EventManager->HasEvent("treasure") && modes && modes->CurrentMode() &&
                      modes->CurrentMode()->id == "Event";
    // The picture appears only when the "treasure" event exists and the current mode's id is
    // "Event"; with no mode manager or no mode it is hidden.
    if (eventImage) eventImage->gameObject()->SetActive(show);
}

void UILoading::Show() {
    if (loadingObject) loadingObject->SetActive(true);
}

void UILoading::Hide() {
    if (loadingObject) loadingObject->SetActive(false);
}

void UILoading::SetModeDescription(const std::string& modeTitle, const std::string& modeDescription) {
    if (modeTitleText) modeTitleText->set_text(LocalizationManager::GetTranslation(modeTitle));
    if (modeDescriptionText) modeDescriptionText->set_text(LocalizationManager::GetTranslation(modeDescription));
}

void UILoading::SetTips(const std::string& tips) {
    if (tipsText) tipsText->set_text(LocalizationManager::GetTranslation(tips));
}

void UILoading::SetLoadingImage(const std::shared_ptr<Sprite>& sprite) {
    // A null sprite leaves the picture already on screen.
    if (loadingBackgroundImage && sprite) loadingBackgroundImage->set_sprite(sprite);
}

std::string UILoading::LoadingText(const std::string& loadingWord, float percent) {
    // Takes a fraction, not a percentage: 0.5 is multiplied to 50 and reads "50%".
    return Formatter::Format("{0}... {1:0}%", loadingWord, percent * 100.f);
}

void UILoading::UpdateLoading(float percent) {
    if (loadingBarImage) loadingBarImage->set_fillAmount(percent);
    if (loadingText) loadingText->set_text(LoadingText(LocalizationManager::GetTranslation("TXT_LOADING"), percent));
}
