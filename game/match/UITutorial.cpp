/*
 * Keeps the hint hidden from Awake until Show, which makes it opaque at once and queues a delayed
 * fade.
 */
#include "game/match/UITutorial.h"

#include "game/match/DisplayServices.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

void UITutorial::Awake() {
    if (content) content->gameObject()->SetActive(false);
}

void UITutorial::Show() {
    CanvasGroup* group = content.get();
    if (!group) return;
    group->gameObject()->SetActive(true);
    DisplayServices::SetGroupAlpha(group, 1.f);
    // Clears a fade left from an earlier Show, so that it cannot dim the hint before the new delay
    // has passed.
    Tweens::Kill(group);
    // The object stays active: only its alpha goes.
    DisplayServices::FadeGroup(group, 0.f, 0.3f).SetDelay(FADE_DELAY);
}
