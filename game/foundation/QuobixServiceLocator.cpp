#include "game/foundation/QuobixServiceLocator.h"

#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"

namespace {
engine::Ref<AdManager>& AdsSlot() {
    static engine::Ref<AdManager> r;
    return r;
}
engine::Ref<AnalyticsController>& AnalyticsSlot() {
    static engine::Ref<AnalyticsController> r;
    return r;
}
}  // namespace

AdManager* QuobixServiceLocator::Ads() { return AdsSlot().get(); }
void QuobixServiceLocator::SetAds(AdManager* ads) { AdsSlot() = ads; }
AnalyticsController* QuobixServiceLocator::Analytics() { return AnalyticsSlot().get(); }
void QuobixServiceLocator::SetAnalytics(AnalyticsController* analytics) { AnalyticsSlot() = analytics; }
