#include "game/ui/HomeLoadingPanel.h"

// Hidden until a load shows it; the panel stays findable while hidden.
void HomeLoadingPanel::Awake() {
    Instance.Set(this);
    Hide();
}

void HomeLoadingPanel::OnDestroy() {
    Instance.Clear(this);
}

void HomeLoadingPanel::Show() {
    if (canvasGroup) canvasGroup->alpha = 1.f;
    gameObject()->SetActive(true);
}

void HomeLoadingPanel::Hide() {
    if (canvasGroup) canvasGroup->alpha = 0.f;
    gameObject()->SetActive(false);
}
