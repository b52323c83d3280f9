#pragma once
// The mode picker: a home popup with a snapping carousel of one card per mode offered.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine
class HomeModeSlot;

class HomeModes : public engine::MonoBehaviour {
public:
    static constexpr float IN_X = 0, OUT_X = 120;
    engine::Ref<engine::RectTransform> buttonTransfrom;
    engine::Ref<engine::GameObject> modePopupObject;
    engine::Ref<engine::RectTransform> skinContentTransform;
    engine::Ref<engine::ScrollRect> scrollView;
    // The card template (its root carries a HomeModeSlot) and where cards go (the content).
    engine::Prefab slotTemplate;
    engine::Ref<engine::Transform> slotParent;

    void Awake() override;
    void Start() override;
    void OnModeHighlighted(int index);
    void DisplayWithAnimation(bool state);
    void CALLBACK_BUTTON_OpenGameModes();
    void CALLBACK_BUTTON_CloseGameModes();
    void CALLBACK_BUTTON_SelectMode(HomeModeSlot* slot);
    const std::vector<engine::Ref<HomeModeSlot>>& Slots() const { return _slotList; }
    bool CanClosePopup() const { return _canClosePopup; }

private:
    void Recentre(HomeModeSlot* slot, size_t index, bool tween);
    std::vector<engine::Ref<HomeModeSlot>> _slotList;
    engine::Tween _displayTween;
    bool _canClosePopup = false;
};
