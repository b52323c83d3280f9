#pragma once
// Where the rest of the game reaches the ad and analytics facades. Each facade stores
// itself here when it is created; a facade whose object is gone reads as none.
class AdManager;
class AnalyticsController;

class QuobixServiceLocator {
public:
    static AdManager* Ads();
    static void SetAds(AdManager* ads);
    static AnalyticsController* Analytics();
    static void SetAnalytics(AnalyticsController* analytics);
};
