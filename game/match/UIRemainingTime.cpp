/*
 * Pops the alert in, holds it for SHOW_SECONDS, then shrinks it away. ShowRemainingTime schedules
 * Hide through _hideCall, and both kill the running scale tween before starting their own.
 */
#include "game/match/UIRemainingTime.h"

#include "game/foundation/LocalizationManager.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

void UIRemainingTime::Awake() {
    if (!remainingTimeText) return;
    remainingTimeText->set_text("");
    // The smaller or larger size is set once here, so a later language change does not alter it.
    if (LocalizationManager::GetLanguage() == "Japanese") remainingTimeText->set_fontSize(JAPANESE_FONT_SIZE);
}

void UIRemainingTime::ShowRemainingTime(int seconds) {
    gameObject()->SetActive(true);
    if (content) {
        content->SetActive(true);
        Transform* t = content->transform();
        Tweens::Kill(t);
        t->set_localScale(Vec3::zero);
        TweenLocalScale(t, Vec3::one, 0.2f).SetEase(Ease::OutBack);
    }
    if (remainingTimeText)
        remainingTimeText->set_text(std::to_string(seconds) + LocalizationManager::GetTranslation("TXT_GAME_SECOND"));
    // A new alert within the 3 seconds cancels the older hide; otherwise that one would cut the
    // new alert short.
    if (_hideCall) _hideCall.Kill();
    Ref<UIRemainingTime> self(this);
    _hideCall = Tweens::DelayedCall(SHOW_SECONDS, [self] {
                    if (self) self->Hide();
                }).SetTarget(this);
}

void UIRemainingTime::Hide() {
    if (!content) return;
    // The callback holds its own reference and tests it, since the content may be gone when the
    // shrink ends.
    Ref<GameObject> c = content;
    Transform* t = content->transform();
    Tweens::Kill(t);
    TweenLocalScale(t, Vec3::zero, 0.2f).OnComplete([c] {
        if (c) c->SetActive(false);
    });
}
