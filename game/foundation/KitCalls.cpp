/*
 * Routes the game's analytics, advertising, consent and remote-item calls to one replaceable
 * backend. The free functions at the end look up Current() on each call and forward to it; unless
 * another backend is installed, that is GameServicesKit, which passes the call on to kit::Kit.
 * Event properties arrive as JSON and are turned into the kit's own typed list by ToKit on the
 * way. The installed pointer is the only state kept here.
 */
#include "game/foundation/KitCalls.h"

#include "kit/Kit.h"

namespace KitCalls {
namespace {

// True only when every element is an integer within 32 bits, which lets ToKit read the array as
// int32_t without truncating 2.5 or throwing on a string. An empty array passes and becomes an
// empty int list.
bool IsIntList(const Properties& v) {
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (!e.is_number_integer() || e.get<int64_t>() < INT32_MIN || e.get<int64_t>() > INT32_MAX) return false;
    return true;
}

// Flattens a JSON object into the kit's list, keeping the key order. Values with no matching kit
// type are sent as JSON text: [1,2.5] becomes the string "[1,2.5]", a nested object its dump, and
// null the string "null".
kit::Properties ToKit(const Properties& in) {
    kit::Properties out;
    // Anything but an object, including a default-constructed null, means no properties.
    if (!in.is_object()) return out;
    for (auto it = in.begin(); it != in.end(); ++it) {
        const auto& v = it.value();
        if (v.is_boolean()) out.push_back({it.key(), v.get<bool>()});
        else if (v.is_number_integer()) {
            // Read wide first, then narrowed only if it fits: 5 is sent as an int, 3000000000 as a
            // long long.
            int64_t i = v.get<int64_t>();
            if (i >= INT32_MIN && i <= INT32_MAX) out.push_back({it.key(), static_cast<int>(i)});
            else out.push_back({it.key(), static_cast<long long>(i)});
        } else if (v.is_number_float()) {
            // The map keeps every real number as a double; narrowing it would lose digits of the masses.
            out.push_back({it.key(), v.get<double>()});
        } else if (v.is_string()) out.push_back({it.key(), v.get<std::string>()});
        else if (IsIntList(v)) out.push_back({it.key(), v.get<std::vector<int32_t>>()});
        else out.push_back({it.key(), v.dump()});
    }
    return out;
}

// The game-services kit stand-in: what the game talks to unless a test installs another.
class GameServicesKit : public Backend {
public:
    uint64_t SubscribeInitFinished(std::function<void()> h) override {
        return kit::Kit::OnInitFinished().Subscribe(std::move(h));
    }
    void UnsubscribeInitFinished(uint64_t t) override { kit::Kit::OnInitFinished().Unsubscribe(t); }
    std::optional<nlohmann::json> RemoteItem(const std::string& typeName) override {
        const nlohmann::json* j = kit::Kit::GetRemoteItemJson(typeName);
        if (!j) return std::nullopt;
        // The item is copied out, so the caller's value does not depend on how long the kit keeps
        // its own.
        return *j;
    }
    bool HasCachedItems() override { return kit::Kit::HasCachedRemoteItems(); }
    std::string Cohort() override { return kit::Kit::cohort(); }
    void CustomEvent(const std::string& name, const Properties& p) override { kit::Kit::CustomEvent(name, ToKit(p)); }
    void CustomEvent(const std::string& name, const Properties& p, const std::vector<int>& providers) override {
        std::vector<kit::AnalyticsProvider> list;
        // The cast does no range check, so callers must pass numbers that AnalyticsProvider
        // defines.
        for (int i : providers) list.push_back(static_cast<kit::AnalyticsProvider>(i));
        kit::Kit::CustomEvent(name, ToKit(p), std::string("custom"), list);
    }
    void SetCrashKey(const std::string& k, const std::string& v) override { kit::Kit::SetCrashKey(k, v); }
    void GameStarted(const std::string& level) override { kit::Kit::GameStarted(level); }
    void GameFinished(bool completed, float score, const std::string& level, const Properties& p) override {
        kit::Kit::GameFinished(completed, score, level, ToKit(p));
    }
    void RewardedVideoButtonShown(const std::string& placement) override { kit::Kit::RewardedVideoButtonShown(placement); }
    int GameCount() override { return kit::Kit::gamesPlayed(); }
    int AppLaunchCount() override { return kit::Kit::appLaunches(); }
    // What this interface calls GDPR is called consent in the kit; the three calls map one to one.
    void RequestGdprApplicability(std::function<void(bool)> cb) override {
        kit::Kit::RequestConsentApplicability(std::move(cb));
    }
    void ShowGdprSettings(std::function<void()> onClose) override { kit::Kit::ShowConsentSettings(std::move(onClose)); }
    void ShowGdprBanner() override { kit::Kit::ShowConsentBanner(); }
    bool IsRewardedVideoAvailable() override { return kit::Kit::IsRewardedVideoAvailable(); }
    bool IsInterstitialAvailable() override { return kit::Kit::IsInterstitialAvailable(); }
    void ShowInterstitial(const std::string& type, std::function<void()> done) override {
        kit::Kit::ShowInterstitial(type, std::move(done));
    }
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) override {
        kit::Kit::ShowRewardedVideo(placement, std::move(done));
    }
    void ShowBanner(std::function<void(float)> done) override { kit::Kit::ShowBanner(std::move(done)); }
    void HideBanner() override { kit::Kit::HideBanner(); }
    void ShowCrossPromo() override { kit::Kit::ShowCrossPromo(); }
    void HideCrossPromo() override { kit::Kit::HideCrossPromo(); }
    void ShowRater() override { kit::Kit::ShowRater(); }
};

// Returns a reference to the static pointer, so SetBackend can assign through it while Current
// reads it. It starts as null, which selects the kit.
Backend*& Installed() {
    static Backend* b = nullptr;
    return b;
}
}  // namespace

// Only the pointer is stored and nothing here deletes it. The backend must outlive its
// installation, so call SetBackend(nullptr) before destroying it.
void SetBackend(Backend* backend) { Installed() = backend; }

// The choice is made afresh on each call, so a newly installed backend takes effect with the next
// one. Don't hold on to the returned reference across a SetBackend call, or calls will keep going
// to the previous backend.
Backend& Current() {
    static GameServicesKit kitBackend;
    return Installed() ? *Installed() : kitBackend;
}

uint64_t SubscribeInitFinished(std::function<void()> handler) { return Current().SubscribeInitFinished(std::move(handler)); }
// A token has meaning only to the backend that issued it. If the backend was changed after
// subscribing, this call reaches the new one and the old subscription stays in place.
void UnsubscribeInitFinished(uint64_t token) { Current().UnsubscribeInitFinished(token); }
std::optional<nlohmann::json> RemoteItem(const std::string& typeName) { return Current().RemoteItem(typeName); }
bool HasCachedItems() { return Current().HasCachedItems(); }
std::string Cohort() { return Current().Cohort(); }
void CustomEvent(const std::string& name, const Properties& properties) { Current().CustomEvent(name, properties); }
void CustomEvent(const std::string& name, const Properties& properties, const std::vector<int>& providers) { Current().CustomEvent(name, properties, providers); }
void SetCrashKey(const std::string& key, const std::string& value) { Current().SetCrashKey(key, value); }
void GameStarted(const std::string& level) { Current().GameStarted(level); }
void GameFinished(bool completed, float score, const std::string& level, const Properties& properties) { Current().GameFinished(completed, score, level, properties); }
void RewardedVideoButtonShown(const std::string& placement) { Current().RewardedVideoButtonShown(placement); }
int GameCount() { return Current().GameCount(); }
int AppLaunchCount() { return Current().AppLaunchCount(); }
// The answer comes through the callback, and it is up to the backend whether it comes at all: the
// base Backend discards it.
void RequestGdprApplicability(std::function<void(bool)> callback) { Current().RequestGdprApplicability(std::move(callback)); }
void ShowGdprSettings(std::function<void()> onClose) { Current().ShowGdprSettings(std::move(onClose)); }
void ShowGdprBanner() { Current().ShowGdprBanner(); }
bool IsRewardedVideoAvailable() { return Current().IsRewardedVideoAvailable(); }
bool IsInterstitialAvailable() { return Current().IsInterstitialAvailable(); }
// The same holds for the completion callbacks of the ad calls below. A backend that leaves these
// methods at their base versions never calls them, so code that waits for completion would wait
// for good; a scripted backend has to override them and invoke the callback.
void ShowInterstitial(const std::string& type, std::function<void()> onComplete) { Current().ShowInterstitial(type, std::move(onComplete)); }
void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> onComplete) { Current().ShowRewardedVideo(placement, std::move(onComplete)); }
void ShowBanner(std::function<void(float)> onComplete) { Current().ShowBanner(std::move(onComplete)); }
void HideBanner() { Current().HideBanner(); }
void ShowCrossPromo() { Current().ShowCrossPromo(); }
void HideCrossPromo() { Current().HideCrossPromo(); }
void ShowRater() { Current().ShowRater(); }

}  // namespace KitCalls
