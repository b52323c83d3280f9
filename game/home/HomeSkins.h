#pragma once
// The skin carousel: a home popup with a snapping carousel of skin cards in catalogue
// order, the select button under an unlocked centred card, and the new-skin badge.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine
class HomeSkinSlot;

class HomeSkins : public engine::MonoBehaviour {
public:
    static constexpr float IN_X = 0, OUT_X = -120;
    engine::Ref<engine::RectTransform> buttonTransfrom;
    engine::Ref<engine::GameObject> skinsPopupObject;
    engine::Ref<engine::RectTransform> skinContentTransform;
    engine::Ref<engine::ScrollRect> scrollView;
    // The card template (its root carries a HomeSkinSlot) and where cards go (the content).
    engine::Prefab slotTemplate;
    engine::Ref<engine::Transform> slotParent;
    engine::Ref<engine::GameObject> selectSkinButton;
    engine::Ref<engine::GameObject> lockedObject;
    engine::Ref<engine::GameObject> newSkinNotificationObject;

    void Awake() override;
    void Start() override;
    void DisplayWithAnimation(bool state);
    void OnSkinHighlighted(int index);
    void CALLBACK_BUTTON_OpenSkins();
    void CALLBACK_BUTTON_CloseSkins();
    void CALLBACK_BUTTON_SelectSkin();

    const std::vector<engine::Ref<HomeSkinSlot>>& Slots() const { return _slotList; }
    int CurrentSelectedSkin() const { return _currentSelectedSkin; }
    bool CanClosePopup() const { return _canClosePopup; }

private:
    void BuildCards();
    std::vector<engine::Ref<HomeSkinSlot>> _slotList;
    int _currentSelectedSkin = 0;
    engine::Tween _displayTween;
    bool _canClosePopup = false;
};
