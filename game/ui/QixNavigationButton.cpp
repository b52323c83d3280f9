/*
 * Keeps a row of tabs in step with a pager. A click asks the pager for a page and restyles nothing
 * itself; the tabs change when the pager reports the start of a snap. Between the start and end
 * reports the snapping flag is up and clicks are dropped. A tab's position in the bar's list is
 * its page index, so the order in which Awake collects the children matters.
 */
#include "game/ui/QixNavigationButton.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/QixSnapScrollRect.h"

using namespace engine;

namespace Quobix::UI {

void QixNavigationButton::Awake() {
    button = GetComponent<Button>();
    layoutElement = GetComponent<LayoutElement>();
    if (Image* i = icon.get()) iconRectTransform = i->rectTransform();
    // Icon and marker stay hidden until ShowActive is called for this tab.
    if (icon) icon->gameObject()->SetActive(false);
    if (activeState) activeState->gameObject()->SetActive(false);
}

// The flag is ignored here and in Disable: the tab's own button is the one thing changed.
void QixNavigationButton::Enable(bool) {
    if (button) button->set_interactable(true);
}
void QixNavigationButton::Disable(bool) {
    if (button) button->set_interactable(false);
}

void QixNavigationButton::ShowInactive() {
    if (icon) icon->gameObject()->SetActive(false);
    if (activeState) activeState->gameObject()->SetActive(false);
    if (RectTransform* r = iconRectTransform.get()) {
        // A grow tween may still be running from ShowActive; left alive, it would write over the
        // inactive scale set next.
        Tweens::Kill(r->transform());
        r->transform()->set_localScale({inactiveIconScale, inactiveIconScale, 1});
    }
}

void QixNavigationButton::ShowActive(bool animated) {
    if (icon) icon->gameObject()->SetActive(true);
    if (activeState) activeState->gameObject()->SetActive(true);
    if (RectTransform* r = iconRectTransform.get()) {
        if (animated) {
            Tweens::Kill(r->transform());
            TweenLocalScale(r->transform(), activeIconScale, scaleDuration).SetEase(Ease::OutQuad);
        } else {
            r->transform()->set_localScale({activeIconScale, activeIconScale, 1});
        }
    }
    // The icon scale doubles as the tab's flexible width in the layout.
    if (LayoutElement* le = layoutElement.get()) le->set_flexibleWidth(activeIconScale);
}

void QixNavigationButtonBar::Awake() {
    // Cleared first so that a second call does not list tabs twice. Both lists are filled in step:
    // entry i of each belongs to the same tab.
    buttons.clear();
    buttonRectTransforms.clear();
    for (QixNavigationButton* b : GetComponentsInChildren<QixNavigationButton>(true)) {
        buttons.emplace_back(b);
        buttonRectTransforms.emplace_back(b->GetComponent<RectTransform>());
    }
    if (QixSnapScrollRect* pager = targetScrollRect.get()) {
        pager->SnapStart.Subscribe(this, &QixNavigationButtonBar::TargetScrollRectOnSnapStart);
        pager->SnapEnd.Subscribe(this, &QixNavigationButtonBar::TargetScrollRectOnSnapEnd);
    }
}

void QixNavigationButtonBar::TargetScrollRectOnSnapStart(int oldIndex, int newIndex) {
    snapping = true;
    // The pager's indices are not assumed to match a tab: with three tabs, -1 and 3 both give null
    // and are skipped.
    auto at = [this](int i) -> QixNavigationButton* {
        return i >= 0 && i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)].get() : nullptr;
    };
    // Old before new: if both indices are the same, the tab ends up active.
    if (QixNavigationButton* b = at(oldIndex)) b->ShowInactive();
    if (QixNavigationButton* b = at(newIndex)) b->ShowActive(true);
}

void QixNavigationButtonBar::TargetScrollRectOnSnapEnd(int) { snapping = false; }

void QixNavigationButtonBar::ButtonClick(int index) {
    // Tested before the range check, so a click during a snap is dropped without a warning, and it
    // is not queued. The flag is raised by the pager's start event, not here.
    if (snapping) return;
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        Log::Warning("[QixNavigationButtonBar] no tab " + std::to_string(index));
        return;
    }
    if (QixSnapScrollRect* pager = targetScrollRect.get()) pager->SetItemIndex(index);
}

}  // namespace Quobix::UI
