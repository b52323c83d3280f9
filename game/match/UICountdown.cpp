/*
 * Grows a panel into view, pops its text on each new value and shrinks the panel away. Each method
 * kills the running tween on its transform before starting another, so calls may follow one
 * another before the last animation ends.
 */
#include "game/match/UICountdown.h"

#include "game/foundation/LocalizationManager.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

void UICountdown::Awake() {
    if (content) content->SetActive(false);
    if (countdownText) countdownText->set_text("");
}

void UICountdown::Show() {
    if (!content) return;
    content->SetActive(true);
    Transform* t = content->transform();
    // A Hide still shrinking the panel would otherwise fight this growth over the same scale.
    Tweens::Kill(t);
    t->set_localScale(Vec3::zero);
    TweenLocalScale(t, Vec3::one, 0.2f).SetEase(Ease::OutBack);
}

void UICountdown::SetCountdown(int countdown) {
    Text* text = countdownText.get();
    if (!text) return;
    Transform* t = text->transform();
    Tweens::Kill(t);
    t->set_localScale(Vec3::zero);
    TweenLocalScale(t, Vec3::one, 0.2f);
    // Zero and below show the start word. The Japanese font size is not reset here for later
    // numbers.
    if (countdown > 0) {
        text->set_text(std::to_string(countdown));
    } else {
        text->set_text(LocalizationManager::GetTranslation("TXT_GAME_GO"));
        if (LocalizationManager::GetLanguage() == "Japanese") text->set_fontSize(JAPANESE_GO_FONT_SIZE);
    }
}

void UICountdown::Hide() {
    if (!content) return;
    // Tested again when the tween ends, as the panel may be gone by then.
    Ref<GameObject> c = content;
    Transform* t = content->transform();
    Tweens::Kill(t);
    TweenLocalScale(t, Vec3::zero, 0.2f).OnComplete([c] {
        if (c) c->SetActive(false);
    });
}
