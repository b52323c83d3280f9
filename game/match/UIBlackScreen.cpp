/*
 * Fades a black image from clear to opaque, then runs the callback. Without an image the callback
 * runs at once, so a waiting caller still goes on.
 */
#include "game/match/UIBlackScreen.h"

#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

void UIBlackScreen::Show(std::function<void()> onComplete) {
    gameObject()->SetActive(true);
    Image* image = blackImage.get();
    if (!image) {
        if (onComplete) onComplete();
        return;
    }
    image->set_color(Color(0, 0, 0, 0));
    TweenFade(image, 1.f, FADE).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}
