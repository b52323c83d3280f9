/*
 * Floats texts upward from height 20 and fades them out, after which HideLater deactivates them.
 * Plain texts come from a pool, so several can be in the air together, while level-ups and kills
 * each reuse one text and restart its animation. Before new tweens start, the old ones are killed
 * on each target they used: the text for the fade, its rect for the rise.
 */
#include "game/match/UIFloatingText.h"

#include "game/foundation/LocalizationManager.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/ObjectPool.h"

using namespace engine;

namespace {
// Hides a text once its fade is over, if the text is still there.
std::function<void()> HideLater(Text* t) {
    Ref<Text> ref(t);
    return [ref] {
        if (ref) ref->gameObject()->SetActive(false);
    };
}

void Place(Text* t, const Vector2& p) {
    if (auto* rect = t->rectTransform()) rect->set_anchoredPosition(p);
}
}  // namespace

// Keys count from 0: a streak of 1 gives TXT_GAME_KILL_0 and 6 gives TXT_GAME_KILL_5. From 7 on
// the serial label is used, and counts below 1 fall back to the first key.
std::string UIFloatingText::KillLabelKey(int count) {
    if (count <= 6) return "TXT_GAME_KILL_" + std::to_string(count < 1 ? 0 : count - 1);
    return "TXT_GAME_SERIAL_KILL";
}

void UIFloatingText::ShowText(const std::string& str) {
    ObjectPool* pool = textPool.get();
    GameObject* go = pool ? pool->GetNext() : nullptr;
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    if (!t) return;
    // The last sibling is drawn on top, so the newest text covers older ones.
    go->transform()->SetAsLastSibling();
    t->set_fontSize(20);
    t->set_color(Color::white());
    t->set_text(str);
    Place(t, {0, 20});
    // A pooled text may still carry the tweens of its previous use, including one that would hide
    // it.
    Tweens::Kill(t);
    if (auto* rect = t->rectTransform()) Tweens::Kill(rect);
    // Half a second of waiting and half of fading end together with the one-second rise.
    TweenFade(t, 0.f, 0.5f).SetDelay(0.5f).OnComplete(HideLater(t));
    if (auto* rect = t->rectTransform()) TweenAnchorPosY(rect, 70.f, 1.f).SetEase(Ease::Linear);
}

void UIFloatingText::ShowLevelUp(const Color& color, bool isMaxLevel) {
    Text* t = levelUpText.get();
    if (!t) return;
    t->set_text(LocalizationManager::GetTranslation(isMaxLevel ? "TXT_GAME_SIZE_MAX" : "TXT_GAME_SIZE_UP"));
    t->gameObject()->SetActive(true);
    t->set_color(color);
    Place(t, {0, 20});
    Tweens::Kill(t);
    if (auto* rect = t->rectTransform()) Tweens::Kill(rect);
    // The rise takes 1 s and the fade starts only then, so the text rests at height 90 before
    // vanishing at 1.3 s.
    TweenFade(t, 0.f, 0.3f).SetDelay(1.f).OnComplete(HideLater(t));
    if (auto* rect = t->rectTransform()) TweenAnchorPosY(rect, 90.f, 1.f).SetEase(Ease::OutBack);
}

void UIFloatingText::ShowKill(const Color& color, int count, int pts) {
    Text* t = killText.get();
    if (!t) return;
    // A streak goes on from where its text stands; a text that has already faded out
    // starts again from the bottom.
    if (count == 1 || !t->gameObject()->activeSelf()) {
        t->gameObject()->SetActive(true);
        Place(t, {0, 20});
    }
    Tweens::Kill(t);
    if (auto* rect = t->rectTransform()) Tweens::Kill(rect);
    // The scale tween runs on the transform, a third target beside the text and its rect.
    Tweens::Kill(t->transform());
    t->set_text(LocalizationManager::GetTranslation(KillLabelKey(count)) + " +" + std::to_string(pts));
    // Also replaces the alpha that an interrupted fade left behind.
    t->set_color(color);
    t->transform()->set_localScale(Vector3(0.9f));
    TweenLocalScale(t->transform(), 1.2f, 0.2f).SetEase(Ease::OutBack);
    if (auto* rect = t->rectTransform()) TweenAnchorPosY(rect, 110.f, 0.5f).SetEase(Ease::OutBack);
    // Each kill restarts the wait, so a streak's text stays until a full second after the latest
    // kill.
    TweenFade(t, 0.f, 0.5f).SetDelay(1.f).OnComplete(HideLater(t));
}
