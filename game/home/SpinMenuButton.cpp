/*
 * Switches the button's pulses as a group, off from the start, and passes its click to the home.
 * Turning them off also stops each pulse's running coroutines.
 */
#include "game/home/SpinMenuButton.h"

#include "game/home/HomeManager.h"
#include "game/ui/QixPulse.h"

void SpinMenuButton::Awake() { DeactivatePulses(); }

void SpinMenuButton::ActivatePulses() {
    for (auto& p : pulses)
        if (p) p->set_enabled(true);
}

void SpinMenuButton::DeactivatePulses() {
    for (auto& p : pulses) {
        if (!p) continue;
        p->set_enabled(false);
        p->StopAllCoroutines();
    }
}

void SpinMenuButton::OnButtonClick() {
    if (HomeManager* home = HomeManager::Instance()) home->SpinMenuButtonClick();
}
