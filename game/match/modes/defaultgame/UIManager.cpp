/*
 * Drives the panels of a timed match through its phases: OnGameInit clears the screen to the
 * loading view, OnGameStart opens the match view and OnGameEnd hands over to the leaderboard.
 * OnGameEnd also keeps how the match ended, which the step after the leaderboard needs to decide
 * on a revenge offer. Awake registers two links through which other code reaches the death panel
 * and the wheel without holding this object, and OnDestroy takes them back.
 */
#include "game/foundation/Tuning.h"
#include "game/match/modes/defaultgame/UIManager.h"

#include <memory>

#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/ABTestLoader.h"
#include "game/match/DisplayServices.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Links.h"
#include "game/match/UICountdown.h"
#include "game/match/UICounter.h"
#include "game/match/UIDeath.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIFrenzyPanel.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/UITutorial.h"
#include "game/home/Skin.h"
#include "game/home/Wheel.h"
#include "game/home/WheelUtils.h"
#include "game/match/Vorl.h"
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/match/modes/defaultgame/TimedMatchRules.h"
#include "game/match/modes/defaultgame/UIGameOverTimer.h"
#include "game/match/modes/halftime/HalfTimeUI.h"

using namespace engine;

namespace vorl::defaultgame {

// Registers this object under both its base and its own type, then installs the links. The
// callbacks hold a Ref and test it on use, because they can be called after this screen is gone.
void UIManager::Awake() {
    BaseInstance.Set(this);
    Instance.Set(this);
    Ref<UIManager> self(this);
    // The user's vorl opens and closes its death panel through the match links.
    Links::ShowDeathPanel.Set([self](bool show) {
        if (!self) return;
        if (UIDeath* d = self->DeathComponent()) show ? d->Show() : d->Hide();
    });
    // The event match's end opens this screen's wheel; its end handler runs once per showing.
    Links::ShowWheel.Set([self](int spins, std::function<void()> onEnd) {
        // False tells the caller that no wheel opened; in that case nothing was subscribed and
        // onEnd will not run.
        if (!self) return false;
        Quobix::Wheel::Wheel* wheel = self->ShowWheel(spins);
        if (!wheel) return false;
        // The handler needs its own token to unsubscribe, but the token exists only once Subscribe
        // has returned. The shared slot is captured first and filled afterwards, so the handler
        // reads the real token when the wheel ends.
        auto token = std::make_shared<EventToken>(0);
        *token = wheel->OnEnd.Subscribe(wheel, [token, onEnd](Quobix::Wheel::Wheel* w) {
            // The wheel object is reused between showings, so without this a later spin would run
            // the earlier caller's onEnd again.
            w->OnEnd.Unsubscribe(*token);
            if (onEnd) onEnd();
        });
        return true;
    });
}

Quobix::Wheel::Wheel* UIManager::ShowWheel(int spins) {
    Quobix::Wheel::Wheel* wheel = references.wheel.get();
    if (!Quobix::Wheel::WheelUtils::ShowWheel(wheel, spins, true, "eventMatch")) return nullptr;
    return wheel;
}

void UIManager::OnDestroy() {
    // The links are reset only while this object is still the registered one; if a newer screen
    // has run Awake, they belong to it. The test must come before the Clear calls below.
    if (Instance.get() == this) {
        Links::ShowDeathPanel.Reset();
        Links::ShowWheel.Reset();
    }
    BaseInstance.Clear(this);
    Instance.Clear(this);
}

// These accessors hand out the wired references as plain pointers, which are null when a reference
// is unset or its object is gone, so callers must check.
UIDeath* UIManager::DeathComponent() const { return references.death.get(); }
UICountdown* UIManager::CountdownComponent() const { return references.countdown.get(); }
UIRealTimeRanking* UIManager::RankingComponent() const { return references.ranking.get(); }
UITimer* UIManager::TimerComponent() const { return references.timer.get(); }
UICounter* UIManager::KillCounterComponent() const { return references.killCounter.get(); }
UIIndicatorManager* UIManager::IndicatorsComponent() const { return references.indicators.get(); }
UIFloatingText* UIManager::FloatingTextComponent() const { return references.floatingText.get(); }
UIGameOverTimer* UIManager::GameOverComponent() const { return references.gameOver.get(); }
UILoading* UIManager::LoadingComponent() const { return references.loading.get(); }

// Puts the panels into a known state before the match, so nothing left over from a previous one,
// such as the revenge panel or an alert, stays visible.
void UIManager::OnGameInit() {
    ShowLoadingScreen(references.gameOverObject.get(), references.loading.get());
    SetShown(references.Revenge.get(), false);
    HideAlerts();
    SetShown(references.tutorial, false);
    SetShown(references.death, false);
    SetShown(references.ranking, false);
    SetShown(references.timer, false);
    SetShown(references.eventScore.get(), false);
    SetShown(references.killCounter, false);
    SetShown(references.frenzyPanel, false);
}

void UIManager::OnGameStart() { ShowMatchScreen(references.loading.get(), references.tutorial.get()); }

void UIManager::OnGameEnd(bool wasEaten, int position) {
    // A user swallowed in the last seconds still has the death panel up; the
    // leaderboard takes the screen.
    if (UIDeath* d = DeathComponent(); d && d->gameObject()->activeSelf()) d->Hide();
    ShowResultScreen(references.gameOverObject.get());
    if (references.gameOver) references.gameOver->Show(wasEaten);
    // Kept for CALLBACK_Button_AfterLeaderBoard, which runs later from a button and has no other
    // source for the result.
    endGamePosition = position;
    eaten = wasEaten;
}

void UIManager::AlertRemainingTime(int second) {
    // The base class must be named here: this class's one-argument method hides the base method of
    // the same name.
    BaseUIManager::AlertRemainingTime(references.remainingTimeAlert.get(), references.finalRemainingTimeAlert.get(), second);
}

void UIManager::HideAlerts() {
    SetShown(references.remainingTimeAlert, false);
    SetShown(references.finalRemainingTimeAlert, false);
}

void UIManager::ShowHalfTime(int timeLeft) {
    ShowHalfTimeCount(references.HalfTime.get(), references.HalfTimeText.get(), timeLeft);
}

// Either goes home at once or prepares the revenge offer. The message text is completed before the
// panel can appear, on both the direct path and the one through ShowFS.
void UIManager::CALLBACK_Button_AfterLeaderBoard() {
    const StartBiggerGameOver& r = Tuning::Get<StartBiggerGameOver>();
    const TimedMatchRules::RevengeOffer offer = TimedMatchRules::DecideRevenge(
        r, QuobixServiceLocator::IsRewardedVideoAvailable(), PlayerData::Instance()->Xp(), eaten, endGamePosition);
    if (!offer.offer) {
        CALLBACK_BUTTON_ReloadGame();
        return;
    }
    const int percent = TimedMatchRules::DrawPercent(offer.firstBound, offer.secondBound);
    if (references.RevengeText)
        references.RevengeText->set_text(TimedMatchRules::FormatRevengeMessage(offer.message, percent));
    if (r.AfterFS) {
        // The panel is opened from the callback, by which time this screen may have been
        // destroyed; the Ref turns that case into a no-op.
        Ref<UIManager> self(this);
        QuobixServiceLocator::ShowFS([self] { if (self) self->ShowRevenge(); }, "before_revenge");
    } else {
        ShowRevenge();
    }
}

// Swaps the leaderboard for the revenge panel and reports its video button as displayed.
void UIManager::ShowRevenge() {
    SetShown(references.gameOverObject.get(), false);
    SetShown(references.Revenge.get(), true);
    if (auto* a = DisplayServices::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Get_Revenge);
}

void UIManager::CALLBACK_Button_Revenge() {
    BaseGameManager* match = BaseGameManager::Instance.get();
    if (!match) return;
    const Vorl* user = match->CurrentVorl();
    const int rank = RankManager::Instance() ? RankManager::Instance()->CachedRank() : 0;
    // The report is sent before the home screen is loaded, while the match's points and kills can
    // still be read. A missing user counts as 0 points and a missing rank manager as rank 0.
    if (auto* a = DisplayServices::Analytics()) a->RevengeUsed(user ? user->Points() : 0, match->KillCount(), rank, match->gameModeId);
    match->LoadHomeWithGetBiggerABTest();
}

}  // namespace vorl::defaultgame
