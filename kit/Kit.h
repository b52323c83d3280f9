#pragma once
// The game-services kit stand-in: initialisation event, remote tuning items, cohort,
// counters, analytics, crash keys, game reports, ads, consent, cross-promotion, app
// rater and delayed calls. Local and scriptable through its settings (KitSettings.h),
// and honest: every request is written to its journal (Journal.h).
//
// All calls are made on the main thread. Callbacks come on a later frame, at the start
// of the frame, and every ad callback is called exactly once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "kit/AdPresenter.h"
#include "kit/Analytics.h"
#include "kit/Journal.h"
#include "kit/KitSettings.h"
#include "kit/RemoteFields.h"

namespace kit {

class Kit {
public:
    // Reads the settings and starts the kit: one app launch is counted, the counters
    // and journal live in the persistent data folder, and initialisation finishes after
    // the configured delay. Without a call the kit starts with built-in defaults on first use.
    static void Configure(const std::string& settingsPath);
    static void Configure(const KitSettings& settings);
    static const KitSettings& settings();
    // Forgets everything but the files (tests).
    static void Reset();

    // Initialisation -----------------------------------------------------------
    // Raised once when the kit's start-up ends; a handler added after that is never called.
    static engine::Event<>& OnInitFinished();
    static bool IsInitialised();

    // Remote tuning items ------------------------------------------------------
    // The item of a record type (a JSON object of field names), or null when the kit
    // holds none: before initialisation it holds only its cached copy, if any.
    static const nlohmann::json* GetRemoteItemJson(const std::string& typeName);
    // A record of the type with the item's fields applied; the constructor defaults when
    // there is no item, and for every field it does not set.
    template <RemoteRecord T>
    static T GetRemoteItem(const std::string& typeName) {
        return ApplyRemoteItem<T>(GetRemoteItemJson(typeName), typeName);
    }
    static bool HasCachedRemoteItems();

    // Player -------------------------------------------------------------------
    static const std::string& cohort();
    static int gamesPlayed();  // counted at each game-started report
    static int appLaunches();  // counted at each start of the kit

    // Analytics ----------------------------------------------------------------
    // `type` and `providers` are left to the kit's defaults when not given.
    static void CustomEvent(const std::string& name, const Properties& properties = {},
                            std::optional<std::string> type = std::nullopt,
                            std::optional<std::vector<AnalyticsProvider>> providers = std::nullopt);
    static void SetCrashKey(const std::string& key, const std::string& value);
    static void GameStarted(const std::string& level, const Properties& properties = {});
    static void GameFinished(bool completed, float score, const std::string& level, const Properties& properties = {});

    // Ads ------------------------------------------------------------------------
    static bool IsRewardedVideoAvailable(const std::string& placement = "");
    static bool IsInterstitialAvailable(const std::string& placement = "");
    static bool IsBannerAvailable();
    // `done(true)` when the video was watched to the end; false when skipped, failed or unavailable.
    static void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done);
    // `done` once the interstitial was shown or not. `overrideConditions` is recorded only.
    static void ShowInterstitial(const std::string& placementType, std::function<void()> done,
                                 bool overrideConditions = false);
    // `done(height)` with the banner's height (0 when no banner can show).
    static void ShowBanner(std::function<void(float)> done);
    static void HideBanner();
    static bool bannerShown();
    static void RewardedVideoButtonShown(const std::string& placement);
    // Replaces how ads are shown (tests); null restores the default choice.
    static void SetAdPresenter(std::unique_ptr<AdPresenter> presenter);

    // Consent, cross-promotion, rater -------------------------------------------------
    static void RequestConsentApplicability(std::function<void(bool)> answer);
    static void ShowConsentSettings(std::function<void()> onClose);
    static void ShowConsentBanner();
    static void ShowCrossPromo();
    static void HideCrossPromo();
    static bool crossPromoShown();
    static void ShowRater();

    // Calls `fn` after `seconds` of the engine's unscaled clock.
    static void DelayedCall(float seconds, std::function<void()> fn);

    static Journal& journal();
    // Runs the kit's frame step (hooked into the frame loop at the start of each frame).
    static void Step();
};

}  // namespace kit
