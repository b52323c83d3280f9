#pragma once
// The ad and analytics calls of the match screens, through the service locator. Without
// a facade (tools, tests) an interstitial counts as shown and a rewarded video as not
// completed, so nothing is paid for it and no screen waits for ever.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/QuobixServiceLocator.h"

namespace DisplayServices {

inline void ShowFS(std::function<void()> done, const std::string& placement) {
    if (AdManager* ads = QuobixServiceLocator::Ads()) {
        ads->ShowFS(std::move(done), placement);
        return;
    }
    engine::Log::Warning("[MatchScreen] no ad facade; interstitial \"" + placement + "\" skipped");
    if (done) done();
}

inline void ShowRV(std::function<void(bool)> done, const std::string& placement) {
    if (AdManager* ads = QuobixServiceLocator::Ads()) {
        ads->ShowRV(std::move(done), placement);
        return;
    }
    engine::Log::Warning("[MatchScreen] no ad facade; rewarded video \"" + placement + "\" not shown");
    if (done) done(false);
}

inline bool RewardedVideoAvailable() {
    AdManager* ads = QuobixServiceLocator::Ads();
    return ads && ads->IsRewardedVideoAvailable();
}

inline AnalyticsController* Analytics() { return QuobixServiceLocator::Analytics(); }

}  // namespace DisplayServices

#include "engine/tween/TweenProperties.h"
#include "engine/ui/Canvas.h"

namespace DisplayServices {

// Canvas-group alpha, read and written whichever way the group offers it.
template <class G>
float GroupAlpha(const G* g) {
    if constexpr (requires { g->alpha(); }) return g->alpha();
    else return g->alpha;
}
template <class G>
void SetGroupAlpha(G* g, float a) {
    if constexpr (requires { g->set_alpha(a); }) g->set_alpha(a);
    else g->alpha = a;
}
template <class G>
void SetGroupInteractable(G* g, bool on) {
    if constexpr (requires { g->set_interactable(on); }) g->set_interactable(on);
    else g->interactable = on;
}
template <class G>
void SetGroupBlocksRaycasts(G* g, bool on) {
    if constexpr (requires { g->set_blocksRaycasts(on); }) g->set_blocksRaycasts(on);
    else g->blocksRaycasts = on;
}
// A fade of a canvas group's alpha, bound to the group.
inline engine::Tween FadeGroup(engine::CanvasGroup* g, float end, float duration) {
    engine::Ref<engine::CanvasGroup> ref(g);
    return engine::TweenProperty<float>(
        g, [ref] { return ref ? GroupAlpha(ref.get()) : 0.f; },
        [ref](const float& a) {
            if (ref) SetGroupAlpha(ref.get(), a);
        },
        end, duration);
}

}  // namespace DisplayServices
