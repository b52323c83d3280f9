/*
 * Keeps one ad facade and one analytics facade for the game and forwards ad requests to the first.
 * ShowFS and ShowRV look the facade up on each call; with none set they log a warning and answer
 * the callback themselves, so the caller's flow goes on.
 */
#include "game/foundation/QuobixServiceLocator.h"

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"

namespace {
engine::Singleton<AdManager> ads;
engine::Singleton<AnalyticsController> analytics;
}  // namespace

AdManager* QuobixServiceLocator::Ads() { return ads.get(); }
void QuobixServiceLocator::SetAds(AdManager* facade) { ads.Set(facade); }
AnalyticsController* QuobixServiceLocator::Analytics() { return analytics.get(); }
void QuobixServiceLocator::SetAnalytics(AnalyticsController* facade) { analytics.Set(facade); }

void QuobixServiceLocator::ShowFS(std::function<void()> onComplete, const std::string& type) {
    if (AdManager* facade = ads.get()) {
        // onComplete may be empty after the move, so this branch must return before the fallback
        // below.
        facade->ShowFS(std::move(onComplete), type);
        return;
    }
    engine::Log::Warning("[QuobixServiceLocator] no ad facade; interstitial \"" + type + "\" skipped");
    // The callback is optional, and calling an empty std::function throws.
    if (onComplete) onComplete();
}

void QuobixServiceLocator::ShowRV(std::function<void(bool)> onComplete, const std::string& type) {
    if (AdManager* facade = ads.get()) {
        facade->ShowRV(std::move(onComplete), type);
        return;
    }
    engine::Log::Warning("[QuobixServiceLocator] no ad facade; rewarded video \"" + type + "\" not shown");
    if (onComplete) onComplete(false);
}

bool QuobixServiceLocator::IsRewardedVideoAvailable() {
    AdManager* facade = ads.get();
    return facade && facade->IsRewardedVideoAvailable();
}
