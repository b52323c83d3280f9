/*
 * Plays the result screen from a colour and a score that must be set beforehand, since Show hands
 * the score to its tweens as their end value. One tween fills the bar while a second, with the
 * same delay and length, moves _shown and the percent text. On each step of the second,
 * TiersPassed finds the thresholds crossed since the last value and SetSelectedRewardSpeedRun
 * lights them.
 */
#include "game/match/modes/speedrungame/UIGameOverSpeedRun.h"

#include "engine/text/Formatter.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"
#include "game/match/BaseGameManager.h"
#include "game/match/DisplayServices.h"
#include "game/match/modes/speedrungame/SpeedRunRules.h"

using namespace engine;

namespace vorl::speedrungame {

void UIGameOverSpeedRun::SetColor(const Color& color) {
    _color = color;
    if (progressionImage) progressionImage->set_color(color);
    if (progressionText) progressionText->set_color(color);
}

std::vector<int> UIGameOverSpeedRun::TiersPassed(float from, float to) {
    std::vector<int> out;
    // Thresholds fall as the index rises, so counting down yields the lowest tier first. From 0.45
    // to 0.72 the result is 5 and 4, for 0.5 and 0.7.
    for (int k = TIERS - 1; k >= 0; --k) {
        const float t = SpeedRunRules::STAR_REWARD_THRESHOLD_TABLE[k];
        // The half-open range keeps a threshold on the border of two steps from being reported
        // twice.
        if (from <= t && t < to) out.push_back(k);
    }
    return out;
}

void UIGameOverSpeedRun::Show() {
    gameObject()->SetActive(true);
    _highlighted.clear();
    DisplayServices::SlideTitleIn(title.get());
    if (background) {
        DisplayServices::SetGroupAlpha(background.get(), 0.f);
        DisplayServices::FadeGroup(background.get(), 1.f, 0.3f).SetDelay(0.8f);
    }
    if (progressionImage) {
        progressionImage->set_fillAmount(0.f);
        TweenFillAmount(progressionImage.get(), _score, 1.f).SetEase(Ease::Linear).SetDelay(1.3f);
    }
    if (rewardText) rewardText->set_text("0");
    if (progressionText) progressionText->set_text("0.00%");
    _shown = 0.f;
    Ref<UIGameOverSpeedRun> self(this);
    TweenProperty<float>(
        this, [self] { return self ? self->_shown : 0.f; },
        [self](const float& x) {
            if (!self) return;
            // Must run before _shown moves on, because the old value is where the crossed range
            // starts.
            for (int k : TiersPassed(self->_shown, x)) self->SetSelectedRewardSpeedRun(k);
            self->_shown = x;
            if (self->progressionText) self->progressionText->set_text(Formatter::Format("{0:0.00}%", x * 100.f));
        },
        _score, 1.f)
        .SetEase(Ease::Linear)
        .SetDelay(1.3f);

    DisplayServices::RevealEndButtons(eventGroup.get(), continueGroup.get(), 1.8f);

    const bool disableRank = Tuning::Get<GeneralConfig>().DisableRank;
    BaseGameManager* match = BaseGameManager::Instance.get();
    const int reward = match ? match->Reward() : 0;
    // A reward of 0 or 1 star is not offered for doubling.
    const bool doubled = QuobixServiceLocator::IsRewardedVideoAvailable() && reward >= 2 && !disableRank;
    DisplayServices::ShowDoubleReward(continueRVObject.get(), continueNormalObject.get(), doubled);
    if (disableRank && rewardImage) rewardImage->SetActive(false);
}

void UIGameOverSpeedRun::SetSelectedRewardSpeedRun(int index) {
    if (index < 0 || index >= TIERS) return;
    _highlighted.push_back(index);
    // The objects are stored in reverse of the tiers: tier 7 uses slot 0 and tier 0 uses slot 7. A
    // list that is too short skips the effects, but the reward text still changes.
    const size_t slot = static_cast<size_t>(TIERS - index - 1);
    Transform* t = slot < scaleObjects.size() ? scaleObjects[slot].get() : nullptr;
    if (t) {
        for (Graphic* g : t->gameObject()->GetComponentsInChildren<Graphic>()) TweenColor(g, _color, 0.3f);
        // Tier 7 swells to 1.8 and tier 0 to 1.1; the second yoyo loop brings the scale back.
        TweenLocalScale(t, PulseScale(index), 0.2f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo);
    }
    if (rewardText) rewardText->set_text(std::to_string(SpeedRunRules::STAR_REWARD_TABLE[index]));
}

}  // namespace vorl::speedrungame
