/*
 * Draws the rank bar and plays its animations after experience is paid. SetRank and SetRankMax
 * place the bar at once, while UpdateRank, LevelUpRank and LevelUpMaxRank move it through
 * TweenFillTo and finish their work in its completion callback. A rank change chains a fill to the
 * end, the popup and the new rank's bar. Callbacks hold engine::Ref handles and test them first,
 * because a tween may finish after the widget is destroyed.
 */
#include "game/home/HomeLevel.h"

#include <cmath>

#include "engine/text/Formatter.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/LocalizationManager.h"
#include "game/home/HomeManager.h"

using engine::Color;
using engine::Ease;

namespace {
std::string XpText(int xp, int required) { return engine::Formatter::Format("{0}/{1}", xp, required); }
}  // namespace

float HomeLevel::Fill(int xp, int xpRequired) {
    if (xpRequired <= 0) return 1.f;
    // The ratio is not clamped here: 50 of 200 gives 0.25, and 250 of 200 would give 1.25.
    return static_cast<float>(xp) / static_cast<float>(xpRequired);
}

void HomeLevel::DisplayWithAnimation(bool state) {
    // Stops the previous slide first; otherwise a quick hide and show would leave two tweens
    // driving the same x position.
    _displayTween.Kill();
    if (!barTransfrom) return;
    _displayTween = engine::TweenAnchorPosX(barTransfrom.get(), state ? IN_X : OUT_X, 0.2f);
    if (state) _displayTween.SetEase(Ease::OutBack);
}

void HomeLevel::SetReward(int xp) {
    if (additionalPointsText) additionalPointsText->set_text(engine::Formatter::Format("+{0}", xp));
}

void HomeLevel::ShowBar(const RankParameters& p) {
    if (xpBarImage) xpBarImage->set_color(p.mainColor);
    if (rankImage) rankImage->set_sprite(p.icon);
}

void HomeLevel::SetRank(int xp, const RankParameters& parameters) {
    ShowBar(parameters);
    if (xpBarImage) xpBarImage->set_fillAmount(Fill(xp, parameters.xpRequired));
    if (xpText) xpText->set_text(XpText(xp, parameters.xpRequired));
}

void HomeLevel::SetRankMax(const RankParameters& parameters) {
    ShowBar(parameters);
    if (xpBarImage) xpBarImage->set_fillAmount(1.f);
    if (xpText) xpText->set_text(LocalizationManager::GetTranslation("TXT_RANKMAX"));
}

void HomeLevel::PointsTextEntry() {
    if (!additionalPointsText) return;
    additionalPointsText->gameObject()->SetActive(true);
    // Starts from transparent white, so the fade-in begins at zero even if an earlier fade left
    // some alpha behind.
    additionalPointsText->set_color(Color(1, 1, 1, 0));
    engine::TweenFade(additionalPointsText.get(), 1.f, 0.2f);
}

void HomeLevel::PointsTextExit() {
    if (!additionalPointsText) return;
    // Ends a fade-in that may still be running, so it does not pull the alpha back up while the
    // fade-out lowers it.
    engine::Tweens::Kill(additionalPointsText.get());
    engine::Ref<engine::Text> text = additionalPointsText;
    engine::TweenFade(additionalPointsText.get(), 0.f, 0.2f).OnComplete([text] {
        if (text) text->gameObject()->SetActive(false);
    });
}

// The text follows the fill as it moves.
void HomeLevel::TweenFillTo(float end, float duration, int xpRequired, std::function<void()> done) {
    if (!xpBarImage) {
        // Without a bar the callback still runs, at once, so the popup and the rank change that
        // wait on it are not lost.
        if (done) done();
        return;
    }
    engine::Ref<engine::Image> bar = xpBarImage;
    engine::Ref<engine::Text> text = xpText;
    engine::TweenFillAmount(xpBarImage.get(), end, duration)
        .OnUpdate([bar, text, xpRequired] {
            if (!bar || !text) return;
            // Rounds to the nearest whole number, as a plain cast would cut it: a fill of 0.333 of
            // 150 is 49.95 and shows 50, not 49.
            const float shown = std::nearbyint(bar->fillAmount() * static_cast<float>(xpRequired));
            text->set_text(XpText(static_cast<int>(shown), xpRequired));
        })
        .OnComplete(std::move(done));
}

void HomeLevel::UpdateRank(int xp, const RankParameters& parameters) {
    PointsTextEntry();
    engine::Ref<HomeLevel> self(this);
    const int required = parameters.xpRequired;
    TweenFillTo(Fill(xp, required), 1.f, required, [self, xp, required] {
        if (!self) return;
        // Writes the exact values at the end, since the text shown during the tween is worked back
        // from a float fill.
        if (self->xpText) self->xpText->set_text(XpText(xp, required));
        self->PointsTextExit();
    });
}

void HomeLevel::LevelUpRank(const RankParameters& parameters, const RankParameters& nextParameters) {
    PointsTextEntry();
    engine::Ref<HomeLevel> self(this);
    // The first argument is the rank being left, the second the rank reached. Both are captured by
    // value, because the callback runs half a second later, when the caller's references may be
    // dead.
    TweenFillTo(1.f, 0.5f, parameters.xpRequired, [self, parameters, nextParameters] {
        if (!self) return;
        if (self->xpText) self->xpText->set_text(XpText(parameters.xpRequired, parameters.xpRequired));
        self->ShowRankUpPopup(parameters, nextParameters);
        // The bar is emptied before UpdateRank, whose tween starts from the current fill. With
        // requirements of 100 then 200 and 50 experience left, it runs to 100/100, drops to 0 and
        // climbs to 0.25, shown as 50/200.
        if (self->xpBarImage) self->xpBarImage->set_fillAmount(0);
        self->ShowBar(nextParameters);
        const int xp = RankManager::Instance() ? RankManager::Instance()->CachedXp() : 0;
        self->UpdateRank(xp, nextParameters);
        self->PointsTextExit();
    });
}

void HomeLevel::LevelUpMaxRank(const RankParameters& parameters, const RankParameters& nextParameters) {
    PointsTextEntry();
    engine::Ref<HomeLevel> self(this);
    TweenFillTo(1.f, 0.5f, parameters.xpRequired, [self, parameters, nextParameters] {
        if (!self) return;
        if (self->xpText) self->xpText->set_text(XpText(parameters.xpRequired, parameters.xpRequired));
        self->ShowRankUpPopup(parameters, nextParameters);
        // The top rank has no second fill: the bar stays full and the text becomes the max-rank
        // label.
        self->SetRankMax(nextParameters);
        self->PointsTextExit();
    });
}

void HomeLevel::ShowRankUpPopup(const RankParameters& rankParameters, const RankParameters& nextParameters) {
    if (rankUpMedal) rankUpMedal->set_sprite(rankParameters.icon);
    if (rankUpNextMedal) rankUpNextMedal->set_sprite(nextParameters.icon);
    if (rankUpObject) rankUpObject->SetActive(true);
    // Everything is put back to its starting look before the tweens, as an earlier rank-up leaves
    // the popup shrunk and the old medal enlarged and faded.
    if (rankUpPopup) rankUpPopup->set_localScale(engine::Vector3(0));
    if (rankUpMedal) {
        rankUpMedal->set_color(Color::white());
        rankUpMedal->transform()->set_localScale(engine::Vector3(1));
    }
    if (rankUpNextMedal) rankUpNextMedal->set_color(Color(1, 1, 1, 0));
    if (rankUpButton) rankUpButton->set_interactable(false);
    if (fadeImage) {
        fadeImage->set_color(Color(0, 0, 0, 0));
        engine::TweenFade(fadeImage.get(), FADE_ALPHA, 0.3f);
    }
    if (!rankUpPopup) return;
    engine::Ref<HomeLevel> self(this);
    engine::TweenLocalScale(rankUpPopup.get(), engine::Vector3(1), 0.3f).SetEase(Ease::OutBack).OnComplete([self] {
        if (!self) return;
        if (self->rankUpMedal) {
            engine::TweenFade(self->rankUpMedal.get(), 0.f, 0.5f).SetDelay(0.3f);
            engine::TweenLocalScale(self->rankUpMedal->transform(), engine::Vector3(2), 0.5f).SetDelay(0.3f);
        }
        // Closing is allowed only once the new medal has appeared: 0.3 s to open, 0.3 s of delay
        // and 0.5 s of fade, about 1.1 s in all. With no new medal to wait for, the button is
        // enabled as soon as the popup is open.
        auto ready = [self] {
            if (self && self->rankUpButton) self->rankUpButton->set_interactable(true);
        };
        if (self->rankUpNextMedal)
            engine::TweenFade(self->rankUpNextMedal.get(), 1.f, 0.5f).SetDelay(0.3f).OnComplete(ready);
        else
            ready();
    });
}

void HomeLevel::CALLBACK_BUTTON_CloseRankUpPopup() {
    // The button's interactable state doubles as the guard: the first tap turns it off, so a
    // second tap during the closing tween returns here and the unlock step below runs once.
    if (rankUpButton && !rankUpButton->interactable()) return;
    if (rankUpButton) rankUpButton->set_interactable(false);
    if (fadeImage) engine::TweenFade(fadeImage.get(), 0.f, 0.3f);
    if (rankUpPopup) {
        engine::Ref<engine::GameObject> popup = rankUpObject;
        engine::TweenLocalScale(rankUpPopup.get(), engine::Vector3(0), 0.3f).SetEase(Ease::InBack).OnComplete([popup] {
            if (popup) popup->SetActive(false);
        });
    } else if (rankUpObject) {
        rankUpObject->SetActive(false);
    }
    // Called straight away, without waiting for the popup to finish shrinking.
    if (HomeManager* home = HomeManager::Instance()) home->ProcessPostRankUp();
}
