/*
 * Defines the global entries through which lower layers call higher game code, along with the
 * fallback behind each one. A call goes to the function or provider given through Set; with none,
 * or when a service's provider returns null, it ends in a stub object or fallback lambda from
 * below. A service asks its provider again on each call, so a reference kept by a caller misses a
 * later Set or Reset. ForEachEntry is the list that Unset and ResetAll walk, so a new entry has to
 * be defined and also added there.
 */
#include "game/foundation/Links.h"
#include "engine/core/Log.h"

namespace Links {
namespace {

// A chain step that is not built reports it through its own error event, so the
// caller's error handling runs as for a failed start.
struct NoConfig : IConfigManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    // The error is raised from inside Init and `init` is never invoked, so a caller has to
    // subscribe to OnError before calling Init and must not wait on OnInit alone.
    void Init() override { error.Invoke("the flat configuration is not available in this build"); }
    bool HasConfigProperty(const std::string&) override { return false; }
    // Handing back the caller's default also settles the inherited GetConfigPropertyFloat: it
    // passes "", gets "" back and returns nullopt.
    std::string GetConfigPropertyString(const std::string&, const std::string& d) override { return d; }
    int GetConfigPropertyInt(const std::string&, int d) override { return d; }
};

struct NoConfigModel : IConfigModelManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init(const std::string&, int) override { error.Invoke("the configuration model is not available in this build"); }
};

struct NoABT : IABTManager {
    void Init(bool) override {}
};

struct NoEvents : IEventManager {
    void AddEvent(const std::string&) override {}
    bool HasEvent(const std::string&) override { return false; }
};

struct NoNewsfeedConfig : INewsfeedConfigManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init() override { error.Invoke("the news-feed configuration is not available in this build"); }
    bool Enabled() override { return false; }
    int Version() override { return 0; }
    void DisableNewsfeed() override {}
};

struct NoNewsfeed : INewsfeedManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    engine::Event<Quobix::Newsfeed::ActionType, std::string> action;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    engine::Event<Quobix::Newsfeed::ActionType, std::string>& OnAction() override { return action; }
    void Init() override { error.Invoke("the news feed is not available in this build"); }
    bool Initialised() override { return false; }
    int NewsCount() override { return 0; }
};

struct NoHome : IHomeManager {
    void ShowTotaliser() override {}
    void ProcessSpinMenuButton() override {}
    void ShowNewsfeedButton() override {}
    void Play(bool) override {}
};

// The interface's own default bodies already give the absent answers, so there is nothing to
// override.
struct NoAchievements : IAchievementManager {};

struct NoSkinBanner : ISkinBanner {
    void ShowUnlockNotification(const SkinParameters&) override {}
    void ShowAnimalNotification(const std::string&, float) override {}
};

struct NoRewardTable : IRewardTable {
    bool HasTable() override { return false; }
    std::vector<ModelReward> Rewards() override { return {}; }
};

struct NoWheel : IWheel {
    // `onEnd` is dropped, not run: a caller that gets false has to continue by itself, unlike with
    // the ShowWheel link below, whose fallback runs it.
    bool Show(int, bool, std::function<void()>) override { return false; }
};

struct NoTotalizer : ITotalizer {
    void Init(engine::GameObject*) override {}
    void DisplayWithAnimation(bool) override {}
    bool IsActive() override { return false; }
    void ProcessHeldBonusPoints() override {}
};

// One shared instance per stub. The services below keep only the address, so these objects have to
// live as long as the services do. Listeners subscribed to a stub's events stay on it when a real
// provider is set later, and ResetAll does not remove them.
NoRewardTable noRewardTable;
NoWheel noWheel;
NoTotalizer noTotalizer;
NoConfig noConfig;
NoConfigModel noConfigModel;
NoABT noABT;
NoEvents noEvents;
NoNewsfeedConfig noNewsfeedConfig;
NoNewsfeed noNewsfeed;
NoHome noHome;
NoAchievements noAchievements;
NoSkinBanner noSkinBanner;

}  // namespace

// The string is the name that Unset reports; the second argument is bound by reference and answers
// until a provider is set.
Service<IConfigManager> ConfigManager("ConfigManager", noConfig);
Service<IConfigModelManager> ConfigModelManager("ConfigModelManager", noConfigModel);
Service<IABTManager> ABTManager("ABTManager", noABT);
Service<IEventManager> EventManager("EventManager", noEvents);
Service<INewsfeedConfigManager> NewsfeedConfigManager("NewsfeedConfigManager", noNewsfeedConfig);
Service<INewsfeedManager> NewsfeedManager("NewsfeedManager", noNewsfeed);
Service<IHomeManager> HomeManager("HomeManager", noHome);
Service<IAchievementManager> AchievementManager("AchievementManager", noAchievements);
Service<ISkinBanner> SkinBanner("SkinBanner", noSkinBanner);
Service<IRewardTable> RewardTable("RewardTable", noRewardTable);
Service<IWheel> Wheel("Wheel", noWheel);
Service<ITotalizer> Totalizer("Totalizer", noTotalizer);

Link<std::string()> CurrentSkinTemplateName("CurrentSkinTemplateName", [] { return std::string(); });
Link<void(std::function<void()>, std::function<void()>)> RegisterToInGameDisconnection(
    "RegisterToInGameDisconnection", [](std::function<void()>, std::function<void()>) {});
Link<void(bool)> ShowDeathPanel("ShowDeathPanel", [](bool) {});
Link<void()> RegisterUserSkinUse("RegisterUserSkinUse", [] {});
Link<void(int)> RewardWheelResults("RewardWheelResults", [](int) {});
// The callback runs before ShowWheel returns, so code placed after the call sees its effects
// already. The test matters because calling an empty std::function throws.
Link<void(int, std::function<void()>)> ShowWheel("ShowWheel", [](int, std::function<void()> onEnd) {
    if (onEnd) onEnd();
});
Link<void()> PlayEventMatch("PlayEventMatch", [] {});
Link<bool()> ShouldShowExtraTime("ShouldShowExtraTime", [] { return false; });
Link<void(engine::GameObject*, engine::GameObject*, Vorl*)> InitExtra(
    "InitExtra", [](engine::GameObject*, engine::GameObject*, Vorl*) {});
Link<void()> CheatStartBlackvorl("CheatStartBlackvorl",
                                 [] { engine::Log::Warning("[CheatsManager] no power modes in this build"); });
Link<void(const std::string&, const std::string&, int)> LogBuySkin("LogBuySkin",
                                                                   [](const std::string&, const std::string&, int) {});

namespace {
// A template because the entries have unrelated types: `f` is instantiated for each of them and
// may use only what Link and Service share, such as name, IsSet and Reset. The order here is the
// order of the names in Unset's result.
template <class F>
void ForEachEntry(F&& f) {
    f(ConfigManager);
    f(ConfigModelManager);
    f(ABTManager);
    f(EventManager);
    f(NewsfeedConfigManager);
    f(NewsfeedManager);
    f(HomeManager);
    f(AchievementManager);
    f(SkinBanner);
    f(RewardTable);
    f(Wheel);
    f(Totalizer);
    f(CurrentSkinTemplateName);
    f(RegisterToInGameDisconnection);
    f(ShowDeathPanel);
    f(RegisterUserSkinUse);
    f(RewardWheelResults);
    f(ShowWheel);
    f(PlayEventMatch);
    f(ShouldShowExtraTime);
    f(InitExtra);
    f(CheatStartBlackvorl);
    f(LogBuySkin);
}
}  // namespace

// Looks only at whether something was stored with Set. A service whose provider currently returns
// null is therefore not listed, although its calls still reach the stub.
std::vector<std::string> Unset() {
    std::vector<std::string> out;
    ForEachEntry([&](auto& entry) {
        if (!entry.IsSet()) out.emplace_back(entry.name());
    });
    return out;
}

// Drops only what Set stored. Fallbacks and stubs stay in place, so entries remain callable
// afterwards.
void ResetAll() {
    ForEachEntry([](auto& entry) { entry.Reset(); });
}

}  // namespace Links
