#pragma once
// The home screen's controller, made with the home scene on every visit: sets up the
// widgets, cashes in the experience earned since the last visit, decides on the wheel
// button and the live-event widgets, shows the currency counter, hides the other widgets
// while a popup is open, and starts matches through the offline gate.
//
// `Instance` stays usable after the home scene is gone: the manager's object is kept
// across loads until the next visit's manager replaces it, and `Play` reads only its start
// time and game-wide state.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class Text;
}
class HomeLevel;
class HomePseudo;
class HomeSettings;
class HomeSkins;
class HomeModes;
class HomePlay;
class HomeNews;
class HomeVorl;
class SpinMenuButton;
namespace Quobix::Wheel {
class Wheel;
}

class HomeManager : public engine::MonoBehaviour {
public:
    static constexpr const char* LAST_SPIN_TIME_KEY = "extra:last_spin_time";
    static constexpr float PLAY_GUARD_SECONDS = 2.f;

    struct EditorReferences {
        engine::Ref<HomeLevel> level;
        engine::Ref<HomePseudo> pseudo;
        engine::Ref<HomeSettings> settings;
        engine::Ref<HomeSkins> skins;
        engine::Ref<HomeModes> modes;
        engine::Ref<HomePlay> play;
        engine::Ref<HomeNews> news;
        engine::Ref<engine::GameObject> newsButton;
        engine::Ref<engine::GameObject> totalizer;
        engine::Ref<SpinMenuButton> spinMenuButton;
        engine::Ref<Quobix::Wheel::Wheel> wheel;
        engine::Ref<engine::GameObject> factoryUnlockPopup, feverUnlockPopup, corkUnlockPopup;
        engine::Ref<engine::GameObject> bonusPlayButton;
        engine::Ref<engine::GameObject> goldCounter;
        engine::Ref<engine::Text> goldCounterText;
        engine::Ref<HomeVorl> vorl;
    };
    EditorReferences references;

    // The manager of the last home visit; kept after its scene is gone.
    static inline engine::Singleton<HomeManager> Instance;
    static inline bool firstAwake = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowNewsfeedButton();
    void ShowTotaliser();
    void ProcessSpinMenuButton();
    void SetCurrencyText(double currentMass);
    void SpinMenuButtonClick();
    void OnWheelEnd(Quobix::Wheel::Wheel* wheel);
    void ProcessPostRankUp();
    void BonusPlayButtonClick();
    void InitializeLevel();
    void InitializePseudo();
    void InitializePlay();
    void InitializeVorl();
    void Play(bool forcePirateMap);
    void PlayBigger();
    void LaunchGame(bool forcePirateMap);
    void RealStartGame();
    void OnChangeGameMode();
    void OnChangeSkin();
    void DisplayHomeUI(bool state);
    void AddXpExternal(int amount);
    void ScheduleSpinMenuButtonNotifications() {}

    static std::string CurrencyText(double mass);
    float StartHomeTime() const { return _startHomeTime; }
    // How the next start is reported (play, bigger, bonus, revenge, replay, mode).
    void SetNextStartKind(std::string how) { _nextStartHow = std::move(how); }

private:
    void AnimateCashIn(int rankBefore);
    void LaunchAs(const std::string& how);
    float _startHomeTime = 0;
    std::string _nextStartHow;
};
