/*
 * Draws a skin card: its icon, locked or selected look, unlock goal and zoom. The parameters have
 * to be set first, since the unlocked colour and the progress display read them. A goal shows
 * either a progress bar or a best score, and neither when the currency system is on. Zooming
 * raises the card above its neighbours and unfolds its achievement panel; unzooming folds the
 * panel and switches it off when the fold ends.
 */
#include "game/home/HomeSkinSlot.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Formatter.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Tuning.h"
#include "game/home/SkinParameters.h"

using engine::Color;

namespace {
bool Currency() { return Tuning::Get<CurrencyConfig>().UseCurrency; }
std::string Upper(std::string s) {
    // The characters are passed as unsigned char because toupper is undefined for negative values,
    // which bytes of accented letters can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}
}  // namespace

void HomeSkinSlot::SetParameters(const SkinParameters* parameters) {
    // Only a plain pointer is kept, so the parameters must outlive the card's use of them.
    _currentParameters = parameters;
    if (!skinImage || !parameters) return;
    skinImage->set_sprite(parameters->skinIcon);
    // This is the unlocked look; for a locked skin SetUnlocked(false) has to come afterwards, or
    // the grey would be overwritten.
    skinImage->set_color(parameters->skinColor);
}

void HomeSkinSlot::SetUnlocked(bool state) {
    if (!skinImage || !_currentParameters) return;
    skinImage->set_color(state ? _currentParameters->skinColor : Color(0.25f, 0.25f, 0.25f, 1));
}

void HomeSkinSlot::SetSelected(bool state) {
    if (selectedObject) selectedObject->SetActive(state);
}

// Both displays are hidden first, so a card that is reused does not keep the one from its earlier
// goal.
void HomeSkinSlot::SetAchievement(const Links::SkinAchievement& a) {
    _achievement = a;
    if (infoUnlockText) infoUnlockText->set_text(a.description);
    if (progressionObject) progressionObject->SetActive(false);
    if (bestObject) bestObject->SetActive(false);
    if (Currency() || !_currentParameters) return;
    const bool unlocked = PlayerData::Instance()->IsSkinUnlocked(_currentParameters->skinIndex);
    const Color color = _currentParameters->mainColor;
    if (a.hasProgression) {
        if (progressionObject) progressionObject->SetActive(true);
        const int value = unlocked ? a.objective : a.currentState;
        // With 3 of 10 done the bar is 0.3 full. An unlocked skin shows a full bar and 10 / 10
        // whatever the current count. An objective of zero or less also gives a full bar and
        // avoids dividing by zero.
        const float fill = unlocked ? 1.f : (a.objective > 0 ? static_cast<float>(a.currentState) / static_cast<float>(a.objective) : 1.f);
        if (progressionBarImage) {
            progressionBarImage->set_fillAmount(fill);
            progressionBarImage->set_color(color);
        }
        if (progressionText) {
            progressionText->set_text(engine::Formatter::Format("{0} / {1}", value, a.objective));
            progressionText->set_color(color);
        }
    } else if (a.hasBestScore) {
        if (bestObject) bestObject->SetActive(true);
        // An unlocked skin never shows a score below its goal: a best of 40 with a goal of 50
        // reads 50 when unlocked and 40 when locked.
        const int shown = unlocked ? std::max(a.best, a.objective) : a.best;
        if (bestText) {
            bestText->set_text(engine::Formatter::Format("{0} {1}", Upper(LocalizationManager::GetTranslation("TXT_GAME_BEST")), shown));
            bestText->set_color(color);
        }
    }
}

// Replaces the achievement text with a plain label, so it has to come after SetAchievement, which
// would write its own description over it.
void HomeSkinSlot::SetMilestoneLabel(const std::string& label) {
    _hasLabel = true;
    if (infoUnlockText) infoUnlockText->set_text(label);
    if (progressionObject) progressionObject->SetActive(false);
    if (bestObject) bestObject->SetActive(false);
}

void HomeSkinSlot::SetZoom(bool state) {
    engine::Transform* panel = achievementObject ? achievementObject->transform() : nullptr;
    if (state) {
        transform()->set_localScale(engine::Vector3(1));
        if (canvas) {
            // Gives the card its own sorting order, so its larger size is drawn over the
            // neighbouring cards.
            canvas->overrideSorting = true;
            canvas->sortingOrder = 10;
        }
        if (Currency()) {
            if (achievementObject) achievementObject->SetActive(false);
            return;
        }
        // The active check keeps repeated highlights of the same card from restarting the unfold
        // animation.
        if (HasPanel() && achievementObject && !achievementObject->activeSelf()) {
            achievementObject->SetActive(true);
            _achievementPopupTween.Kill();
            _achievementPopupTween = engine::Tween();
            // Flattened to zero height before the tween, so the panel grows from nothing; x and z
            // keep their full scale.
            panel->set_localScale({1, 0, 1});
            engine::TweenLocalScaleY(panel, 1.f, 0.2f).SetEase(engine::Ease::OutBack);
        }
        return;
    }
    transform()->set_localScale(engine::Vector3(UNZOOMED_SCALE));
    // Sorted below the root canvas a card would vanish under the popup's own panel: an
    // unzoomed card keeps its place in the popup instead.
    if (canvas) {
        canvas->sortingOrder = -1;
        canvas->overrideSorting = false;
    }
    if (!panel) return;
    _achievementPopupTween.Kill();
    // The unfold tween is not kept in the field, so killing the field alone would leave it running
    // against the fold.
    engine::Tweens::Kill(panel);
    engine::Ref<engine::GameObject> obj = achievementObject;
    engine::Ref<HomeSkinSlot> self(this);
    _achievementPopupTween = engine::TweenLocalScaleY(panel, 0.f, 0.2f).SetEase(engine::Ease::Linear).OnComplete([obj, self] {
        // Switched off only after folding; the next zoom needs the panel inactive to unfold it
        // again. Card and panel are checked apart, as either may be gone by then.
        if (obj) obj->SetActive(false);
        if (self) self->_achievementPopupTween = engine::Tween();
    });
}
