#pragma once
// The game-wide object of the home scene, kept for the run: frame rate and touch
// mode, the restored mode, map and skin, game-wide flags, and the live-operations
// chains (flat configuration, configuration model, A/B groups, live event, news feed).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/foundation/Links.h"

class App : public engine::MonoBehaviour {
public:
    struct ABTests {
        bool StartBigger = false;
    };
    struct DebugMode {
        bool ShowAllSkins = false;
        bool ShowAds = true;
        bool ShowPseudos = true;
        bool ShowUI = true;
        bool ShowScorePlus = true;
    };

    // The first object kept for the run; later copies destroy themselves.
    static inline engine::Singleton<App> Instance;
    // The player cohort reported by the game-services kit is "liveops0".
    static bool IsLiveops0Cohort();
    // Where the configuration chain stands this run (the run report shows it).
    enum class ChainState { Off, Running, Done };
    static ChainState ConfigChainState() { return _configChain; }

    ABTests AbTests;
    DebugMode DebugParameters;
    int currentSkinIndex = 0;
    bool hasUnlockedSkin = false;
    bool enableBigStart = false;
    bool revenge = false;
    int EventConsecutivePlays() const { return _eventConsecutivePlays; }
    void SetEventConsecutivePlays(int v) { _eventConsecutivePlays = v; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override { Instance.Clear(this); }

    bool CheckCheatCode(const std::string& str) const;

    void TryInitConfig();
    void InitializeConfig();
    void InitializeNewsfeed();
    void ProcessConfigBootstrapComplete();
    void OnConfigManagerInit();
    void OnConfigManagerError(std::string error);
    void OnConfigModelManagerInit();
    void OnConfigModelManagerError(std::string error);
    void OnNewsfeedConfigManagerInit();
    void OnNewsfeedConfigManagerError(std::string error);
    void OnNewsfeedManagerInit();
    void OnNewsfeedManagerError(std::string error);
    void OnNewsfeedAction(Quobix::Newsfeed::ActionType actionType, std::string action);

private:
    bool LiveOpsOn() const;
    void UnsubscribeConfig();
    void UnsubscribeConfigModel();
    void UnsubscribeNewsfeedConfig();
    void UnsubscribeNewsfeed();

    int _eventConsecutivePlays = 0;
    static inline ChainState _configChain = ChainState::Off;
};
