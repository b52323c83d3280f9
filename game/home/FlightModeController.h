#pragma once
// Keeps the game from being played offline once the allowed games are used up, when the
// publisher switches it on (FlightModeConfig): a gate before every match, a watch of the
// connection during matches, and local placeholder video ads that nothing starts.
// One for the run, made in the boot scene.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/routine/Routine.h"
#include "game/home/FlightModeConfig.h"

namespace engine {
class Image;
class RawImage;
class Text;
class VideoPlayer;
}  // namespace engine

class FlightModeController : public engine::MonoBehaviour {
public:
    static constexpr int INGAME_ONLINE_CHECK = 3;
    static constexpr int INGAME_OFFLINE_CHECK = 1;
    static constexpr float QB_WAIT_SECONDS = 3;

    static inline engine::Singleton<FlightModeController> Instance;

    engine::Ref<engine::GameObject> _PopUpBlocker;
    bool ForceDisconnection = true;  // read by nothing
    std::vector<std::string> _ads;   // relative to the streaming-assets folder
    engine::Ref<engine::GameObject> _videoParent;
    engine::Ref<engine::VideoPlayer> _videoPlayerTemplate;
    std::vector<engine::Ref<engine::VideoPlayer>> _videos;
    engine::Ref<engine::GameObject> _closeButton;
    engine::Ref<engine::GameObject> _VideoImage;
    engine::Ref<engine::GameObject> _counterObject;
    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Image> _counterFill;
    engine::Ref<engine::Text> _popUpText;
    engine::Ref<engine::GameObject> _popupCloseButton;
    engine::Ref<engine::RawImage> _TallAspectRenderer;
    engine::Ref<engine::RawImage> _ShortAspectRenderer;

    bool QBCompleted = false;
    std::optional<FlightModeConfig> config;
    std::function<void()> onAdShown;
    std::string lastAdShown;
    std::vector<int> analyticsProviders = {1, 0, 2};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The start gate: runs `onStart` unless the match must not start offline. True when it ran.
    bool TryStartGame(const std::function<void()>& onStart);
    void RegisterToInGameDisconnection(std::function<void()> onDisconnected, std::function<void()> onReconnected);
    void UnregisterFromInGameDisconnection();
    void ShowPopup();
    void HidePopup();
    void ShowInGamePopup(bool playCallback);
    void HideInGamePopup(bool playCallback);
    void ShowAds(std::function<void()> onComplete);
    void CloseAd();
    void OnQuobixBraskInitFinished();

    bool IsCurrentlyOnline() const { return _isCurrentlyOnline; }
    bool IsInGamePopupOpen() const { return _isInGamePopupOpen; }
    bool WatchRunning() const { return _watchRunning; }

private:
    engine::Routine WaitForQB();
    engine::Routine DisconnectionInGameRoutine();
    engine::Routine CloseButtonRoutine();
    void SendEvent(const std::string& name, const std::string& adName = "");
    bool GamesUsedUp() const;

    engine::Ref<engine::VideoPlayer> _currentVideo;
    bool _isCurrentlyOnline = true;
    bool _isInGamePopupOpen = false;
    bool _watchRunning = false;
    engine::RoutineHandle _disconnectionInGameRoutine;
    std::function<void()> _onInGameDisconnection, _onInGameReconnection;
    uint64_t _kitToken = 0;
};
