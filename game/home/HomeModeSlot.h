/*
 * Holds the widgets of a mode card and shares ownership of the mode it shows. Zoom and selection
 * are separate states: the card in the centre of the carousel need not be the mode in use.
 */
#pragma once
// One card of the mode picker.
#include <memory>

#include "engine/core/GameObject.h"
#include "game/ui/SnapScrollView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GameModeParameters;

class HomeModeSlot : public Quobix::UI::SnapScrollViewElement {
public:
    static constexpr float UNZOOMED_SCALE = 0.9f;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::GameObject> selectedObject;

    void SetGameMode(std::shared_ptr<const GameModeParameters> modeParameters);
    void SetZoom(bool state);
    void SetSelected(bool state);
    const std::shared_ptr<const GameModeParameters>& CurrentModeParameters() const { return _currentModeParameters; }

private:
    // Null until SetGameMode is given a mode; the picker compares this pointer with the current
    // mode's.
    std::shared_ptr<const GameModeParameters> _currentModeParameters;
};
