#include "game/ui/HomeLoadingPanel.h"

// Hidden until a load shows it; the panel stays findable while hidden.
void HomeLoadingPanel::Awake() {
    _instance = this;
    Hide();
}

void HomeLoadingPanel::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void HomeLoadingPanel::Show() {
    if (canvasGroup) canvasGroup->alpha = 1.f;
    gameObject()->SetActive(true);
}

void HomeLoadingPanel::Hide() {
    if (canvasGroup) canvasGroup->alpha = 0.f;
    gameObject()->SetActive(false);
}
