/*
 * Fills one mode card from its parameters and restyles it as the carousel moves or the choice
 * changes. The parameters are kept, because the colours of the selected and unselected looks are
 * worked out from them later.
 */
#include "game/home/HomeModeSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/LocalizationManager.h"
#include "game/match/GameModeParameters.h"

using engine::Color;

void HomeModeSlot::SetGameMode(std::shared_ptr<const GameModeParameters> modeParameters) {
    _currentModeParameters = std::move(modeParameters);
    // A null mode is still stored, but the card keeps the texts and icon it had.
    if (!_currentModeParameters) return;
    if (titleText) titleText->set_text(LocalizationManager::GetTranslation(_currentModeParameters->title));
    if (descriptionText)
        descriptionText->set_text(LocalizationManager::GetTranslation(_currentModeParameters->description));
    if (iconImage) iconImage->set_sprite(_currentModeParameters->icon);
}

void HomeModeSlot::SetZoom(bool state) { transform()->set_localScale(engine::Vector3(state ? 1.f : UNZOOMED_SCALE)); }

// The two looks swap colours: for a red mode, a selected card has white text and icon on red, an
// unselected one red text and icon on black. It reads the stored mode, so SetGameMode has to come
// first.
void HomeModeSlot::SetSelected(bool state) {
    const Color mode = _currentModeParameters ? _currentModeParameters->color : Color::white();
    const Color fore = state ? Color::white() : mode;
    if (titleText) titleText->set_color(fore);
    if (descriptionText) descriptionText->set_color(fore);
    if (iconImage) iconImage->set_color(fore);
    if (backgroundImage) backgroundImage->set_color(state ? mode : Color::black());
    if (selectedObject) selectedObject->SetActive(state);
}
