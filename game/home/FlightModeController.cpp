/*
 * Decides whether a match may start offline, watches the connection during matches and plays local
 * placeholder ads. Everything waits for the configuration, which is settled once, either when the
 * kit reports that it has finished or after a three-second timeout; until then the gate lets each
 * match start and no watch can be registered. The gate and the watch share one popup object, and
 * the watch hides its close button. Ads run from ShowAds through a countdown to CloseAd, which
 * calls the completion callback.
 */
#include "game/home/FlightModeController.h"

#include "engine/core/Application.h"
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/net/Network.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/home/HomeReport.h"

using engine::Log;

void FlightModeController::Awake() {
    // The first controller stays. A later one destroys itself here before it subscribes or sets
    // any link, and Start and OnDestroy test for the same case, so it cannot disturb the first.
    if (Instance && Instance.get() != this) {
        Log::Error("Two Flight Mode Controllers Present In Scene");
        engine::GameObject::Destroy(gameObject());
        return;
    }
    Instance.Keep(this);
    // The callback holds a reference it can test, not a bare pointer, since the kit may finish
    // after this object is gone.
    engine::Ref<FlightModeController> self(this);
    _kitToken = KitCalls::SubscribeInitFinished([self] {
        if (self) self->OnQuobixBraskInitFinished();
    });
    StartCoroutine(WaitForQB());
    // For example 1080 / 1920 is 0 and 1920 / 1080 is 1; a square screen also gives 1 and takes
    // the tall surface. The max guards against dividing by a height of 0.
    if (_videoParent) _videoParent->SetActive(false);
    // A portrait screen (width / height rounds down to 0) uses the short surface.
    const bool portrait = engine::Screen::width() / std::max(1, engine::Screen::height()) == 0;
    engine::RawImage* use = portrait ? _ShortAspectRenderer.get() : _TallAspectRenderer.get();
    engine::RawImage* drop = portrait ? _TallAspectRenderer.get() : _ShortAspectRenderer.get();
    if (use) _VideoImage = use->gameObject();
    if (drop) engine::GameObject::Destroy(drop->gameObject());
    if (_PopUpBlocker) _PopUpBlocker->SetActive(false);
    // The controller is looked up at call time, so a call with no controller present does nothing
    // and the callbacks are dropped.
    Links::RegisterToInGameDisconnection.Set([](std::function<void()> off, std::function<void()> on) {
        if (FlightModeController* c = Instance()) c->RegisterToInGameDisconnection(std::move(off), std::move(on));
    });
}

void FlightModeController::Start() {
    if (Instance.get() != this) return;
    // No record yet at this moment, so this registers nothing.
    RegisterToInGameDisconnection([] { engine::Time::set_timeScale(0.f); }, [] { engine::Time::set_timeScale(1.f); });
}

void FlightModeController::OnDestroy() {
    // A duplicate must leave the link and the instance of the surviving controller alone.
    if (Instance.get() != this) return;
    if (_kitToken) KitCalls::UnsubscribeInitFinished(_kitToken);
    Links::RegisterToInGameDisconnection.Reset();
    Instance.Clear(this);
}

// The fallback for a kit that never reports: after the wait the configuration is settled anyway.
// If the kit was faster, QBCompleted is set and nothing happens.
engine::Routine FlightModeController::WaitForQB() {
    co_await engine::WaitForSeconds(QB_WAIT_SECONDS);
    if (!QBCompleted) OnQuobixBraskInitFinished();
}

// Reached from the kit or from the timeout, whichever comes first; the flag makes the later call a
// no-op. A remote item that arrives after the timeout is therefore not applied in this run.
void FlightModeController::OnQuobixBraskInitFinished() {
    if (QBCompleted) return;
    QBCompleted = true;
    auto item = KitCalls::RemoteItem(FlightModeConfig::TypeName);
    config = kit::ApplyRemoteItem<FlightModeConfig>(item ? &*item : nullptr, FlightModeConfig::TypeName);
    ABTestLoader::ReportRecordSource(FlightModeConfig::TypeName, item ? "kit" : "defaults");
    // Zeroing the token keeps OnDestroy from unsubscribing a second time.
    if (_kitToken) {
        KitCalls::UnsubscribeInitFinished(_kitToken);
        _kitToken = 0;
    }
    // The remote text is used whether or not video ads are set up.
    if (!config->PopUpText.empty() && _popUpText) _popUpText->set_text(config->PopUpText);
    if (!_videoPlayerTemplate) return;
    if (config->UseFakeAd) {
        // The players are created beside the template, under its parent, and stay inactive until
        // ShowAds picks one. The template itself is destroyed below whether or not fake ads are
        // used.
        engine::Transform* parent = _videoPlayerTemplate->transform()->parent();
        for (const std::string& ad : _ads) {
            engine::GameObject* go = engine::GameObject::Create("FakeAd " + ad, parent);
            auto* player = go->AddComponent<engine::VideoPlayer>();
            player->url = engine::Application::streamingAssetsPath() + "/" + ad;
            _videos.emplace_back(player);
            go->SetActive(false);
        }
    }
    engine::GameObject::Destroy(_videoPlayerTemplate.get());
}

// False until the configuration is settled. With AllowedGames at 1, a game count of 0 still passes
// and a count of 1 is used up.
bool FlightModeController::GamesUsedUp() const { return config && KitCalls::GameCount() >= config->AllowedGames; }

// All the conditions must hold to block a start; one that fails, such as popups being switched off
// or the network being reachable, lets the match through. A blocked start is not remembered:
// onStart is dropped and the player has to try again.
bool FlightModeController::TryStartGame(const std::function<void()>& onStart) {
    if (config && config->FlightModeEnabled && GamesUsedUp() && config->UsePopUp && !engine::Network::IsReachable()) {
        ShowPopup();
        return false;
    }
    if (onStart) onStart();
    return true;
}

void FlightModeController::SendEvent(const std::string& name, const std::string& adName) {
    KitCalls::Properties p = KitCalls::Properties::object();
    // Popup events pass no ad name, and the property is then left out rather than sent empty.
    if (!adName.empty()) p["Ad_Name"] = adName;
    p["Game_count"] = KitCalls::GameCount();
    KitCalls::CustomEvent(name, p, analyticsProviders);
}

void FlightModeController::ShowPopup() {
    SendEvent("offline_mode_popup");
    HomeReport::GatePopup();
    if (_PopUpBlocker) _PopUpBlocker->SetActive(true);
}

void FlightModeController::HidePopup() {
    if (_PopUpBlocker) _PopUpBlocker->SetActive(false);
}

// There is one watch and one pair of callbacks: registering again while the watch runs replaces
// the callbacks without starting a second routine. When a condition fails, the callbacks are
// dropped and any earlier pair stays.
void FlightModeController::RegisterToInGameDisconnection(std::function<void()> onDisconnected,
                                                         std::function<void()> onReconnected) {
    if (!config || !config->FlightModeEnabled || !config->InGamePopupEnabled || !GamesUsedUp()) return;
    if (!_watchRunning) {
        _watchRunning = true;
        _disconnectionInGameRoutine = StartCoroutine(DisconnectionInGameRoutine());
    }
    _onInGameDisconnection = std::move(onDisconnected);
    _onInGameReconnection = std::move(onReconnected);
}

void FlightModeController::UnregisterFromInGameDisconnection() {
    if (!config || !config->InGamePopupEnabled) return;
    // False closes the popup without running the reconnection callback or reporting a
    // reconnection, since the watch is ending and the connection may still be down.
    HideInGamePopup(false);
    StopCoroutine(_disconnectionInGameRoutine);
    _watchRunning = false;
    _onInGameDisconnection = nullptr;
    _onInGameReconnection = nullptr;
}

// Polls on real time, so a paused game still sees the connection come back.
engine::Routine FlightModeController::DisconnectionInGameRoutine() {
    for (;;) {
        const bool wasOnline = _isCurrentlyOnline;
        _isCurrentlyOnline = engine::Network::IsReachable();
        if (wasOnline) {
            co_await engine::WaitForSecondsRealtime(static_cast<float>(INGAME_ONLINE_CHECK));
        } else if (!_isCurrentlyOnline) {
            // The routine passes here on every offline poll; the flag keeps the event and the
            // callback to one per disconnection.
            if (!_isInGamePopupOpen) ShowInGamePopup(true);
            co_await engine::WaitForSecondsRealtime(static_cast<float>(INGAME_OFFLINE_CHECK));
        } else {
            if (_isInGamePopupOpen) HideInGamePopup(true);
            co_await engine::WaitForSecondsRealtime(static_cast<float>(INGAME_ONLINE_CHECK));
        }
    }
}

void FlightModeController::ShowInGamePopup(bool playCallback) {
    SendEvent("offline_mode_ingame_popup_on");
    HomeReport::InMatchPopup();
    _isInGamePopupOpen = true;
    if (_PopUpBlocker) _PopUpBlocker->SetActive(true);
    // Without the close button the player cannot dismiss the popup while offline; HideInGamePopup
    // brings it back for the start gate, which uses the same object.
    if (_popupCloseButton) _popupCloseButton->SetActive(false);
    if (playCallback && _onInGameDisconnection) _onInGameDisconnection();
}

void FlightModeController::HideInGamePopup(bool playCallback) {
    SendEvent("offline_mode_ingame_popup_off");
    _isInGamePopupOpen = false;
    if (_PopUpBlocker) _PopUpBlocker->SetActive(false);
    if (_popupCloseButton) _popupCloseButton->SetActive(true);
    if (playCallback) {
        HomeReport::Reconnection();
        if (_onInGameReconnection) _onInGameReconnection();
    }
}

void FlightModeController::ShowAds(std::function<void()> onComplete) {
    // Players destroyed since they were made are dropped first, so the random pick below cannot
    // land on an empty reference.
    std::erase_if(_videos, [](const engine::Ref<engine::VideoPlayer>& v) { return !v; });
    if (_videos.empty()) {
        // Nothing to show: the caller's flow goes on rather than wait for ever.
        Log::Warning("[FlightModeController.ShowAds] no local video ad is prepared; completing at once");
        if (onComplete) onComplete();
        return;
    }
    // Kept until CloseAd runs it; calling ShowAds again before then replaces it.
    onAdShown = std::move(onComplete);
    for (auto& v : _videos) v->gameObject()->SetActive(false);
    const int index = engine::Random::Range(0, static_cast<int>(_videos.size()));
    _currentVideo = _videos[static_cast<size_t>(index)];
    _currentVideo->gameObject()->SetActive(true);
    _currentVideo->Prepare();
    _currentVideo->Play();
    if (_videoParent) _videoParent->SetActive(true);
    // The image and the counter stay hidden until the video is prepared; CloseButtonRoutine shows
    // them.
    if (_VideoImage) _VideoImage->SetActive(false);
    if (_counterObject) _counterObject->SetActive(false);
    const std::string& url = _currentVideo->url;
    // Keeps what follows the last slash: "ads/one.mp4" becomes "one.mp4". With no slash, npos + 1
    // wraps to 0 and the whole string is kept.
    const std::string name = url.substr(url.find_last_of('/') + 1);
    SendEvent("fs_fake_shown", name);
    lastAdShown = name;
    StartCoroutine(CloseButtonRoutine());
    if (_closeButton) _closeButton->SetActive(false);
}

// Waits for the video, shows its picture, counts down and only then offers the close button. It
// yields a frame before anything else, so ShowAds has finished hiding the button by the time this
// can show it.
engine::Routine FlightModeController::CloseButtonRoutine() {
    co_await engine::NextFrame();
    while (_currentVideo && !_currentVideo->isPrepared()) co_await engine::NextFrame();
    if (_VideoImage) {
        // The texture is taken only now, after preparation, and the player is tested again because
        // the wait also ends if it was destroyed.
        _VideoImage->SetActive(true);
        if (auto* raw = _VideoImage->GetComponent<engine::RawImage>(); raw && _currentVideo)
            raw->set_texture(_currentVideo->texture());
    }
    if (_counterObject) _counterObject->SetActive(true);
    const int seconds = config ? config->AdSeconds : 5;
    // With 5 seconds the text runs 5, 4, 3, 2, 1 and the fill 1, 0.8, 0.6, 0.4, 0.2. A value of 0
    // or less skips the loop, so there is no division by zero and the close button appears at
    // once.
    for (int n = seconds; n > 0; --n) {
        if (_counterText) _counterText->set_text(std::to_string(n));
        if (_counterFill) _counterFill->set_fillAmount(static_cast<float>(n) / static_cast<float>(seconds));
        co_await engine::WaitForSeconds(1.f);
    }
    if (_counterObject) _counterObject->SetActive(false);
    if (_closeButton) _closeButton->SetActive(true);
}

// Stops every player, not just the current one, and reports the name that ShowAds remembered.
void FlightModeController::CloseAd() {
    for (auto& v : _videos) {
        if (!v) continue;
        v->Stop();
        v->gameObject()->SetActive(false);
    }
    SendEvent("fs_fake_finished", lastAdShown);
    if (_videoParent) _videoParent->SetActive(false);
    if (onAdShown) {
        // Moved out and cleared before the call, so the callback may start another ad and set a
        // new onAdShown without it being wiped, and a second CloseAd does not run it twice.
        auto done = std::move(onAdShown);
        onAdShown = nullptr;
        done();
    }
}
