/*
 * Switches the news button on or off at once, or slides it between its two x positions in 0.2
 * seconds. A new slide kills the running one, and only the slide in overshoots.
 */
#include "game/home/HomeNews.h"

#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"

void HomeNews::Show() {
    if (buttonTransfrom) buttonTransfrom->gameObject()->SetActive(true);
}

void HomeNews::Hide() {
    if (buttonTransfrom) buttonTransfrom->gameObject()->SetActive(false);
}

void HomeNews::DisplayWithAnimation(bool state) {
    _displayTween.Kill();
    if (!buttonTransfrom) return;
    _displayTween = engine::TweenAnchorPosX(buttonTransfrom.get(), state ? IN_X : OUT_X, 0.2f);
    if (state) _displayTween.SetEase(engine::Ease::OutBack);
}
