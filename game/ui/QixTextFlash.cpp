/*
 * Moves a label's alpha up and down between 0 and 1, turning round at either end.
 */
#include "game/ui/QixTextFlash.h"

#include "engine/ui/Text.h"

using namespace engine;

namespace Quobix::UI {

void QixTextFlash::Awake() {
    text = GetComponent<Text>();
    fadeIn = startFadingIn;
    textAlpha = startAlpha;
}

void QixTextFlash::Update() {
    if (fadeIn) {
        textAlpha += alphaChangePerFrame;
        // From 0.995 a step of 0.01 would reach 1.005, so alpha is capped before turning.
        if (textAlpha > 1) {
            textAlpha = 1;
            fadeIn = false;
        }
    } else {
        textAlpha -= alphaChangePerFrame;
        if (textAlpha < 0) {
            textAlpha = 0;
            fadeIn = true;
        }
    }
    // Replaces the label's own colour with white.
    if (Text* t = text.get()) t->set_color({1, 1, 1, textAlpha});
}

}  // namespace Quobix::UI
