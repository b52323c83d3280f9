#pragma once
// Every call the foundation makes into the game-services kit, in one place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace KitCalls {

// Property name to value, in order. Real numbers reach the kit as doubles (the map cannot
// tell a float from a double) and lists of ints as int lists.
using Properties = nlohmann::ordered_json;

// The kit's initialisation-finished event (raised once; a late handler is never called).
uint64_t SubscribeInitFinished(std::function<void()> handler);
void UnsubscribeInitFinished(uint64_t token);
// The remote tuning item of a record type, when the kit holds one.
std::optional<nlohmann::json> RemoteItem(const std::string& typeName);
// Whether the kit holds a cached copy of its remote tuning items.
bool HasCachedItems();
std::string Cohort();

// A custom analytics event with the kit's default type and providers.
void CustomEvent(const std::string& name, const Properties& properties);
// A custom event with the type "custom" and the given provider numbers.
void CustomEvent(const std::string& name, const Properties& properties, const std::vector<int>& providers);
void SetCrashKey(const std::string& key, const std::string& value);
void GameStarted(const std::string& level);
void GameFinished(bool completed, float score, const std::string& level, const Properties& properties);
void RewardedVideoButtonShown(const std::string& placement);
int GameCount();
int AppLaunchCount();

// Ads, consent, cross-promotion and rater.
void RequestGdprApplicability(std::function<void(bool)> callback);
void ShowGdprSettings(std::function<void()> onClose);
void ShowGdprBanner();
bool IsRewardedVideoAvailable();
bool IsInterstitialAvailable();
void ShowInterstitial(const std::string& type, std::function<void()> onComplete);
void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete);
void ShowBanner(std::function<void(float)> onComplete);
void HideBanner();
void ShowCrossPromo();
void HideCrossPromo();
void ShowRater();


// Where the calls go: the game-services kit unless a test installs a scripted one.
// The base class answers as a kit that never finishes its start-up and holds nothing.
class Backend {
public:
    virtual ~Backend() = default;
    virtual uint64_t SubscribeInitFinished(std::function<void()> handler) { return 0; }
    virtual void UnsubscribeInitFinished(uint64_t token) {}
    virtual std::optional<nlohmann::json> RemoteItem(const std::string& typeName) { return std::nullopt; }
    virtual bool HasCachedItems() { return false; }
    virtual std::string Cohort() { return {}; }
    virtual void CustomEvent(const std::string& name, const Properties& properties) {}
    virtual void CustomEvent(const std::string& name, const Properties& properties, const std::vector<int>& providers) {}
    virtual void SetCrashKey(const std::string& key, const std::string& value) {}
    virtual void GameStarted(const std::string& level) {}
    virtual void GameFinished(bool completed, float score, const std::string& level, const Properties& properties) {}
    virtual void RewardedVideoButtonShown(const std::string& placement) {}
    virtual int GameCount() { return 0; }
    virtual int AppLaunchCount() { return 0; }
    virtual void RequestGdprApplicability(std::function<void(bool)> callback) {}
    virtual void ShowGdprSettings(std::function<void()> onClose) {}
    virtual void ShowGdprBanner() {}
    virtual bool IsRewardedVideoAvailable() { return false; }
    virtual bool IsInterstitialAvailable() { return false; }
    virtual void ShowInterstitial(const std::string& type, std::function<void()> onComplete) {}
    virtual void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete) {}
    virtual void ShowBanner(std::function<void(float)> onComplete) {}
    virtual void HideBanner() {}
    virtual void ShowCrossPromo() {}
    virtual void HideCrossPromo() {}
    virtual void ShowRater() {}
};
// Null restores the default.
void SetBackend(Backend* backend);
Backend& Current();

}  // namespace KitCalls
