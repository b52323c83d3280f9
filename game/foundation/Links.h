#pragma once
// Calls from the lower layers into the parts of the game built on top of them: the
// live operations, the live-event registry, the home screen, achievements, skins, the
// offline gate, the prize wheel, extra-time offers and map extras. Each module fills
// its entry when it starts. Every entry is here, one per service, and an entry left
// unset does that service's "not there" behaviour at once (no configuration, nothing
// to count, no panel), so callers never test for it. `Unset()` names the empty ones.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}
class Vorl;
struct SkinParameters;
// The achievement counters' names (game/home/AchievementKeys.h).
enum class AchievementKeys : int;

namespace Quobix::Newsfeed {
// What a news item's action button asks for.
enum class ActionType { CTA = 0, DLS = 1 };
}  // namespace Quobix::Newsfeed

namespace Links {

// An entry that is one call; unset, it runs `fallback`.
template <class Sig>
class Link;
template <class R, class... A>
class Link<R(A...)> {
public:
    using Fn = std::function<R(A...)>;
    Link(const char* name, Fn fallback) : _name(name), _fallback(std::move(fallback)) {}
    R operator()(A... a) const { return _fn ? _fn(std::forward<A>(a)...) : _fallback(std::forward<A>(a)...); }
    void Set(Fn fn) { _fn = std::move(fn); }
    void Reset() { _fn = nullptr; }
    bool IsSet() const { return static_cast<bool>(_fn); }
    const char* name() const { return _name; }

private:
    const char* _name;
    Fn _fallback;
    Fn _fn;
};

// An entry that is a service object; unset (or when its provider gives none), calls
// reach `absent`, which answers as a build without that service.
template <class I>
class Service {
public:
    using Provider = std::function<I*()>;
    Service(const char* name, I& absent) : _name(name), _absent(&absent) {}
    I& operator()() const {
        I* live = _provider ? _provider() : nullptr;
        return live ? *live : *_absent;
    }
    I* operator->() const { return &(*this)(); }
    void Set(Provider provider) { _provider = std::move(provider); }
    void Reset() { _provider = nullptr; }
    bool IsSet() const { return static_cast<bool>(_provider); }
    const char* name() const { return _name; }

private:
    const char* _name;
    I* _absent;
    Provider _provider;
};

// The remote flat configuration. Absent: Init reports an error at once, no key exists.
class IConfigManager {
public:
    virtual ~IConfigManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual void Init() = 0;
    virtual bool HasConfigProperty(const std::string& key) = 0;
    virtual std::string GetConfigPropertyString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int GetConfigPropertyInt(const std::string& key, int defaultValue) = 0;
    // A real value; the text form read as a number unless the manager knows better.
    // Nothing when the value does not read as a finite number.
    virtual std::optional<float> GetConfigPropertyFloat(const std::string& key) {
        const std::string text = GetConfigPropertyString(key, "");
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        if (text.empty() || !end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
        return v;
    }
    // The configuration has loaded (remote, cache or shipped copy). Absent: never.
    virtual bool Initialised() { return false; }
};

// The versioned configuration model. Absent: Init reports an error at once.
class IConfigModelManager {
public:
    virtual ~IConfigModelManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual void Init(const std::string& uri, int version) = 0;
    // The model has loaded. Absent: never.
    virtual bool Initialised() { return false; }
};

// One reward record of the configuration model's Reward table, as the home reads it.
struct ModelReward {
    std::string id;
    std::string type;      // "skin", "xp", ...
    std::string rewardId;  // for a skin reward: the skin's index as text
    std::string label;     // the text shown for it (a milestone's label)
};

// The configuration model's Reward table. Absent: "no table", no reward.
class IRewardTable {
public:
    virtual ~IRewardTable() = default;
    virtual bool HasTable() = 0;
    virtual std::vector<ModelReward> Rewards() = 0;
};

// The A/B groups. Absent: nothing to start.
class IABTManager {
public:
    virtual ~IABTManager() = default;
    virtual void Init(bool verbose) = 0;
};

// The live-event registry. Absent: no event is ever running.
class IEventManager {
public:
    virtual ~IEventManager() = default;
    virtual void AddEvent(const std::string& eventName) = 0;
    virtual bool HasEvent(const std::string& eventName) = 0;
};

// The news-feed configuration. Absent: Init reports an error at once, the feed is off.
class INewsfeedConfigManager {
public:
    virtual ~INewsfeedConfigManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual void Init() = 0;
    virtual bool Enabled() = 0;
    virtual int Version() = 0;
    virtual void DisableNewsfeed() = 0;
};

// The news feed. Absent: Init reports an error at once, no news.
class INewsfeedManager {
public:
    virtual ~INewsfeedManager() = default;
    virtual engine::Event<>& OnInit() = 0;
    virtual engine::Event<std::string>& OnError() = 0;
    virtual engine::Event<Quobix::Newsfeed::ActionType, std::string>& OnAction() = 0;
    virtual void Init() = 0;
    virtual bool Initialised() = 0;
    virtual int NewsCount() = 0;
};

// The home screen (HomeManager.Instance). Absent: no home screen to show anything on.
class IHomeManager {
public:
    virtual ~IHomeManager() = default;
    virtual void ShowTotaliser() = 0;
    virtual void ProcessSpinMenuButton() = 0;
    virtual void ShowNewsfeedButton() = 0;
    virtual void Play(bool forcePirateMap) = 0;
};

// What the home shows of the achievement that unlocks a skin.
struct SkinAchievement {
    std::string description;
    bool hasProgression = false;
    bool hasBestScore = false;
    int currentState = 0;
    int objective = 0;
    int best = 0;
};

// The achievement counters: per-match ones and persistent ones (player preferences named
// after the key). Absent: every counter reads 0, writes are dropped, no achievement.
class IAchievementManager {
public:
    virtual ~IAchievementManager() = default;
    // The per-match value when the match has one, else the persistent value.
    virtual int GetData(AchievementKeys) { return 0; }
    virtual void SetTemporaryData(AchievementKeys, int) {}
    virtual void IncrementTemporaryData(AchievementKeys, int) {}
    virtual void SetPersistentData(AchievementKeys, int) {}
    virtual void IncrementPersistentData(AchievementKeys, int) {}
    // The per-match counters of the running match, in key order.
    virtual std::vector<std::pair<AchievementKeys, int>> TemporaryData() { return {}; }
    // The achievement that unlocks a skin. Absent: none.
    virtual std::optional<SkinAchievement> GetAchievementForSkin(int) { return std::nullopt; }
    // Per-match counters start from nothing. Absent: nothing to reset.
    virtual void ResetTemporaryData() {}
};

// The home's prize wheel. Absent: it does not open (`Show` false) and pays nothing.
class IWheel {
public:
    virtual ~IWheel() = default;
    // Opens the wheel for `spins` spins; `onEnd` runs when it closes. False: not opened.
    virtual bool Show(int spins, bool headerImage, std::function<void()> onEnd) = 0;
};

// The live-event progress counter on the home screen. Absent: "none", nothing shown.
class ITotalizer {
public:
    virtual ~ITotalizer() = default;
    virtual void Init(engine::GameObject* counter) = 0;
    virtual void DisplayWithAnimation(bool state) = 0;
    virtual bool IsActive() = 0;
    virtual void ProcessHeldBonusPoints() = 0;
};

// The skin banner. Absent: no banner.
class ISkinBanner {
public:
    virtual ~ISkinBanner() = default;
    // A skin was unlocked.
    virtual void ShowUnlockNotification(const SkinParameters& skin) = 0;
    // A newly collected animal (name, collected share after this one).
    virtual void ShowAnimalNotification(const std::string& animalName, float ratio) = 0;
};

extern Service<IConfigManager> ConfigManager;
extern Service<IConfigModelManager> ConfigModelManager;
extern Service<IABTManager> ABTManager;
extern Service<IEventManager> EventManager;
extern Service<INewsfeedConfigManager> NewsfeedConfigManager;
extern Service<INewsfeedManager> NewsfeedManager;
extern Service<IHomeManager> HomeManager;
extern Service<IAchievementManager> AchievementManager;
extern Service<IRewardTable> RewardTable;
extern Service<IWheel> Wheel;
extern Service<ITotalizer> Totalizer;
extern Service<ISkinBanner> SkinBanner;

// Object name of the skin template on the user's vorl in the running match. Unset: "".
extern Link<std::string()> CurrentSkinTemplateName;
// Offline handling: actions run when the connection drops and comes back during a
// match. Unset: never offline, nothing registered.
extern Link<void(std::function<void()> onDisconnect, std::function<void()> onReconnect)> RegisterToInGameDisconnection;
// The user's death panel of the running mode's screen. Unset: no panel.
extern Link<void(bool show)> ShowDeathPanel;
// One more match played with the user's skin. Unset: nothing counted.
extern Link<void()> RegisterUserSkinUse;
// Pays the prize wheel's cached results with a multiplier. Unset: nothing to pay.
extern Link<void(int multiplier)> RewardWheelResults;
// Opens the prize wheel with a number of spins; `onEnd` runs when it closes. Unset: no
// wheel, nothing won, `onEnd` runs at once.
extern Link<void(int spins, std::function<void()> onEnd)> ShowWheel;
// Starts the event match at once from the match scene. Unset: nothing starts.
extern Link<void()> PlayEventMatch;
// Whether the extra-time offer may show when the clock runs out. Unset: no offer.
extern Link<bool()> ShouldShowExtraTime;
// Map extras: initialises the extras' manager with its view and the user's vorl. Unset: no extras.
extern Link<void(engine::GameObject* manager, engine::GameObject* view, Vorl* user)> InitExtra;
// The timed match's power-mode cheat: frenzy at once when enabled, else chase. Unset: no
// power modes in this build, logged, nothing starts.
extern Link<void()> CheatStartBlackvorl;
// Analytics of a skin unlocked by an achievement (name, counter, amount). Unset: not logged.
extern Link<void(const std::string& skinName, const std::string& key, int amount)> LogBuySkin;

// An integer of the flat configuration, when it holds the key.
inline std::optional<int> ConfigInt(const std::string& key) {
    IConfigManager& config = ConfigManager();
    if (!config.HasConfigProperty(key)) return std::nullopt;
    return config.GetConfigPropertyInt(key, 0);
}

// A number of the flat configuration, when it holds the key and the value reads as one.
inline std::optional<float> ConfigFloat(const std::string& key) {
    IConfigManager& config = ConfigManager();
    if (!config.HasConfigProperty(key)) return std::nullopt;
    return config.GetConfigPropertyFloat(key);
}

// Names of the entries nothing has filled, in the order above.
std::vector<std::string> Unset();
// Empties every entry (tests).
void ResetAll();

}  // namespace Links
