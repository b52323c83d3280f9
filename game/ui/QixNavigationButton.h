#pragma once
// Tabs bound to a pager: the tab of the current page is shown active, a tab click pages there.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Image;
class LayoutElement;
class RectTransform;
}  // namespace engine

namespace Quobix::UI {

class QixSnapScrollRect;

class QixNavigationButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> activeState;  // the active tab's marker
    float activeIconScale = 1;
    float inactiveIconScale = 0.8f;
    float scaleDuration = 0.1f;
    engine::Ref<engine::RectTransform> iconRectTransform;
    engine::Ref<engine::LayoutElement> layoutElement;
    engine::Ref<engine::LayoutElement> bgImageLayoutElement;  // not read
    engine::Ref<engine::Button> button;

    void Awake() override;
    void Enable(bool recursively);
    void Disable(bool recursively);
    void ShowInactive();
    void ShowActive(bool animated);
};

class QixNavigationButtonBar : public engine::MonoBehaviour {
public:
    engine::Ref<QixSnapScrollRect> targetScrollRect;
    std::vector<engine::Ref<QixNavigationButton>> buttons;  // button i is page i
    std::vector<engine::Ref<engine::RectTransform>> buttonRectTransforms;
    bool snapping = false;
    float switchAnimationDuration = 0;  // not read

    void Awake() override;
    void TargetScrollRectOnSnapStart(int olditemindex, int newitemindex);
    void TargetScrollRectOnSnapEnd(int itemindex);
    // Bound to the tabs: ignored while a page change runs, or past the last tab.
    void ButtonClick(int index);
};

}  // namespace Quobix::UI
