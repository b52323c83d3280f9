#pragma once
// Where the rest of the game reaches the ad and analytics facades. Each facade stores
// itself here when it is created; a facade whose object is gone reads as none.
#include <functional>
#include <string>

class AdManager;
class AnalyticsController;

class QuobixServiceLocator {
public:
    static AdManager* Ads();
    static void SetAds(AdManager* ads);
    static AnalyticsController* Analytics();
    static void SetAnalytics(AnalyticsController* analytics);

    // The ad requests of the game, through the facade. Without one (tools, tests) an
    // interstitial counts as shown and a rewarded video as not watched, so nothing is
    // paid for it and no screen waits for ever.
    static void ShowFS(std::function<void()> onComplete, const std::string& type);
    static void ShowRV(std::function<void(bool)> onComplete, const std::string& type);
    static bool IsRewardedVideoAvailable();
};
