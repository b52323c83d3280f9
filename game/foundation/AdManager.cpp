/*
 * Passes advertising, consent and rating calls on to KitCalls, so other components need only this
 * object. Awake registers it with QuobixServiceLocator. ShowFS, ShowRV and ShowBanner first ask
 * AdsOn; when it says no, they answer the caller's callback themselves and the kit is not called.
 */
#include "game/foundation/AdManager.h"

#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/QuobixServiceLocator.h"

namespace {
// Banner height reported when ads are switched off.
constexpr float NO_ADS_BANNER_HEIGHT = 50.f;
}

// Without an App object ads count as on; just a present App with ShowAds cleared turns them off.
bool AdManager::AdsOn() {
    App* app = App::Instance();
    return !app || app->DebugParameters.ShowAds;
}

void AdManager::Awake() { QuobixServiceLocator::SetAds(this); }

void AdManager::RequestGdprApplicability(std::function<void(bool)> callback) {
    KitCalls::RequestGdprApplicability(std::move(callback));
}

// Cross promotion is hidden before the settings open and comes back from the callback handed to
// the kit.
void AdManager::ShowGDPRSettings() {
    KitCalls::HideCrossPromo();
    KitCalls::ShowGdprSettings([] { KitCalls::ShowCrossPromo(); });
}

void AdManager::ShowGDPRBanner() { KitCalls::ShowGdprBanner(); }
bool AdManager::IsRewardedVideoAvailable() { return KitCalls::IsRewardedVideoAvailable(); }
bool AdManager::IsInterstitialAvailable() { return KitCalls::IsInterstitialAvailable(); }

void AdManager::ShowFS(std::function<void()> onComplete, const std::string& type) {
    if (!AdsOn()) {
        if (onComplete) onComplete();
        return;
    }
    KitCalls::ShowInterstitial(type, std::move(onComplete));
}

// With ads off the callback gets true, so the caller goes on as if the video had been earned.
void AdManager::ShowRV(std::function<void(bool)> onComplete, const std::string& type) {
    if (!AdsOn()) {
        if (onComplete) onComplete(true);
        return;
    }
    KitCalls::ShowRewardedVideo(type, std::move(onComplete));
}

void AdManager::ShowBanner(std::function<void(float)> onComplete) {
    if (!AdsOn()) {
        if (onComplete) onComplete(NO_ADS_BANNER_HEIGHT);
        return;
    }
    KitCalls::ShowBanner(std::move(onComplete));
}

void AdManager::HideBanner() { KitCalls::HideBanner(); }
void AdManager::ShowCrossPromo() { KitCalls::ShowCrossPromo(); }
void AdManager::HideCrossPromo() { KitCalls::HideCrossPromo(); }
void AdManager::ShowRater() { KitCalls::ShowRater(); }
