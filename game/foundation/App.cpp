/*
 * Restores the saved skin, mode and map, then, if the tuning allows live operations, starts two
 * independent chains of services. Each step subscribes to a service, calls its Init and returns;
 * the service's init or error event later runs the handler that unsubscribes and starts the next
 * step. The configuration chain ends in ProcessConfigBootstrapComplete on success and on error,
 * which hides the loading panel. The news-feed chain ends quietly and never touches that panel.
 */
#include "game/foundation/Tuning.h"
#include "game/foundation/App.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/ui/HomeLoadingPanel.h"

using engine::Log;

namespace {
// An empty string counts as blank too, as nothing in it differs from whitespace: "" and " \t" are
// blank, " a" is not.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }
KitCalls::Properties NoProperties() { return KitCalls::Properties::object(); }
KitCalls::Properties ErrorProperty(const std::string& error) {
    KitCalls::Properties p = KitCalls::Properties::object();
    p["error"] = error;
    return p;
}

// Every live-operations service ends its Init with one of two events; the app listens
// to both, bound to itself, until either arrives.
using OnInit = void (App::*)();
using OnError = void (App::*)(std::string);
// Call it before the service's Init, so that an event raised inside Init already finds its
// listener.
template <class S>
void Listen(S* service, App* app, OnInit onInit, OnError onError) {
    service->OnInit().Subscribe(app, onInit);
    service->OnError().Subscribe(app, onError);
}
// Drops both listeners whichever event arrived, so a later event from the service cannot run a
// finished step again. It must get the same app and method pairs as Listen, because they identify
// the subscriptions.
template <class S>
void StopListening(S* service, App* app, OnInit onInit, OnError onError) {
    if (!service) return;
    service->OnInit().Unsubscribe(app, onInit);
    service->OnError().Unsubscribe(app, onError);
}
}  // namespace

bool App::IsLiveops0Cohort() { return KitCalls::Cohort() == "liveops0"; }

void App::Awake() {
    // A home scene opened without the boot scene is about to be replaced by it
    // (PreloadCheck); this copy must not become the game-wide object.
    if (!Instance && !ABTestLoader::Instance()) return;
    if (!Instance.Keep(this)) return;
    engine::Application::set_targetFrameRate(30);
    // Multi-touch stays off: the engine's input reports one pointer only.
}

void App::Start() {
    // An object that Awake did not keep stops here, so the saved choices are applied and the
    // chains started by the kept one alone.
    if (Instance.get() != this) return;
    PlayerData* data = PlayerData::Instance();
    currentSkinIndex = data->Skin();
    // A missing manager is logged and passed over, so the rest of the start-up still runs.
    if (GameModeManager* modes = GameModeManager::Instance()) modes->SetLastMode(data->LastMode());
    else Log::Error("[App.Start] no GameModeManager in the loaded scenes");
    if (MapManager* maps = MapManager::Instance()) maps->SetLastMap(data->LastMap());
    else Log::Error("[App.Start] no MapManager in the loaded scenes");
    if (LiveOpsOn()) TryInitConfig();
}

bool App::CheckCheatCode(const std::string&) const { return false; }

// Read afresh from the tuning at each call; the chain handlers ask again because their events can
// arrive long after the start.
bool App::LiveOpsOn() const {
    return Tuning::Get<GeneralConfig>().UseLiveOpsFeatures;
}

void App::TryInitConfig() {
    // The panel is shown before the chain starts because the chain's end hides it. Were Init to
    // answer at once, showing it afterwards would leave it on screen.
    if (HomeLoadingPanel* panel = HomeLoadingPanel::Instance()) panel->Show();
    InitializeConfig();
    InitializeNewsfeed();
}

// Configuration chain: flat configuration, configuration model, A/B groups.

void App::InitializeConfig() {
    if (!LiveOpsOn()) return;
    _configChain = ChainState::Running;
    auto& config = Links::ConfigManager();
    Listen(&config, this, &App::OnConfigManagerInit, &App::OnConfigManagerError);
    config.Init();
}

void App::UnsubscribeConfig() {
    StopListening(&Links::ConfigManager(), this, &App::OnConfigManagerInit, &App::OnConfigManagerError);
}

void App::UnsubscribeConfigModel() {
    StopListening(&Links::ConfigModelManager(), this, &App::OnConfigModelManagerInit,
                  &App::OnConfigModelManagerError);
}

// Second step of the configuration chain: reads where the model lives and which version to load,
// notes the active event, then starts the model service. Absent properties fall back to an empty
// address and version 0.
void App::OnConfigManagerInit() {
    if (!LiveOpsOn()) return;
    KitCalls::CustomEvent("config_init", NoProperties());
    Log::Info("[App.OnConfigManagerInit]");
    UnsubscribeConfig();
    auto& config = Links::ConfigManager();
    std::string uri = config.GetConfigPropertyString("config_model_uri", "");
    int version = config.GetConfigPropertyInt("config_model_version", 0);
    if (config.HasConfigProperty("active_event")) {
        std::string activeEvent = config.GetConfigPropertyString("active_event", "");
        // The event is added before the model starts, because OnConfigModelManagerInit asks
        // EventManager about "treasure". A blank value, such as a single space, adds nothing.
        if (!IsBlank(activeEvent)) Links::EventManager->AddEvent(activeEvent);
    }
    auto& model = Links::ConfigModelManager();
    Listen(&model, this, &App::OnConfigModelManagerInit, &App::OnConfigModelManagerError);
    model.Init(uri, version);
}

// Last step of the successful path. The A/B groups are initialised only here, so a run whose
// configuration or model failed goes on without this call.
void App::OnConfigModelManagerInit() {
    KitCalls::CustomEvent("config_model_init", NoProperties());
    Log::Info("[App.OnConfigModelManagerInit]");
    UnsubscribeConfigModel();
    Links::ABTManager->Init(false);
    if (Links::EventManager->HasEvent("treasure")) Links::HomeManager->ShowTotaliser();
    ProcessConfigBootstrapComplete();
}

void App::OnConfigManagerError(std::string error) {
    KitCalls::CustomEvent("config_error", ErrorProperty(error));
    Log::Error("[App.OnConfigManagerError] " + error);
    UnsubscribeConfig();
    // The model is never started after this error, so the chain is closed here; otherwise the
    // loading panel would stay up.
    ProcessConfigBootstrapComplete();
}

void App::OnConfigModelManagerError(std::string error) {
    KitCalls::CustomEvent("config_model_error", ErrorProperty(error));
    Log::Error("[App.OnConfigModelManagerError] " + error);
    UnsubscribeConfigModel();
    ProcessConfigBootstrapComplete();
}

// Common end of the chain, reached from the model's init handler and from both error handlers.
// Done therefore means that the chain has ended, not that it succeeded.
void App::ProcessConfigBootstrapComplete() {
    if (!LiveOpsOn()) return;
    _configChain = ChainState::Done;
    if (HomeLoadingPanel* panel = HomeLoadingPanel::Instance()) panel->Hide();
    Links::HomeManager->ProcessSpinMenuButton();
}

// News-feed chain: news-feed configuration, then the feed.

void App::InitializeNewsfeed() {
    if (!LiveOpsOn()) return;
    auto& config = Links::NewsfeedConfigManager();
    Listen(&config, this, &App::OnNewsfeedConfigManagerInit, &App::OnNewsfeedConfigManagerError);
    config.Init();
}

void App::UnsubscribeNewsfeedConfig() {
    StopListening(&Links::NewsfeedConfigManager(), this, &App::OnNewsfeedConfigManagerInit,
                  &App::OnNewsfeedConfigManagerError);
}

void App::UnsubscribeNewsfeed() {
    StopListening(&Links::NewsfeedManager(), this, &App::OnNewsfeedManagerInit, &App::OnNewsfeedManagerError);
}

// Reports the configuration before looking at the switch, so a disabled feed is counted as well.
// When disabled, the chain stops here with its listeners already removed.
void App::OnNewsfeedConfigManagerInit() {
    auto& config = Links::NewsfeedConfigManager();
    bool enabled = config.Enabled();
    KitCalls::Properties p = KitCalls::Properties::object();
    p["enabled"] = enabled;
    p["version"] = config.Version();
    KitCalls::CustomEvent("newsfeed_config_init", p);
    Log::Info("[App.OnNewsfeedConfigManagerInit]");
    UnsubscribeNewsfeedConfig();
    if (!enabled) return;
    auto& feed = Links::NewsfeedManager();
    Listen(&feed, this, &App::OnNewsfeedManagerInit, &App::OnNewsfeedManagerError);
    feed.Init();
}

void App::OnNewsfeedManagerInit() {
    KitCalls::CustomEvent("newsfeed_init", NoProperties());
    Log::Info("[App.OnNewsfeedManagerInit]");
    UnsubscribeNewsfeed();
    auto& feed = Links::NewsfeedManager();
    // The init event alone does not prove the feed usable. If it is not initialised, the feed is
    // disabled and neither the action listener nor the button is set up.
    if (!feed.Initialised()) {
        Links::NewsfeedConfigManager->DisableNewsfeed();
        return;
    }
    // Stays subscribed for the run.
    feed.OnAction().Subscribe(this, &App::OnNewsfeedAction);
    // With no news the button stays as it was, though actions are still listened to.
    if (feed.NewsCount() > 0) Links::HomeManager->ShowNewsfeedButton();
}

void App::OnNewsfeedConfigManagerError(std::string error) {
    KitCalls::CustomEvent("newsfeed_config_error", ErrorProperty(error));
    Log::Error("[App.OnNewsfeedConfigManagerError] " + error);
    UnsubscribeNewsfeedConfig();
}

// Ends the news chain without a retry; the home scene carries on without the button.
void App::OnNewsfeedManagerError(std::string error) {
    KitCalls::CustomEvent("newsfeed_error", ErrorProperty(error));
    Log::Error("[App.OnNewsfeedManagerError] " + error);
    UnsubscribeNewsfeed();
}

// Reacts to call-to-action items only, and only while live operations are on. Each such action is
// logged, but just "playevent" starts a game; other texts have no further effect.
void App::OnNewsfeedAction(Quobix::Newsfeed::ActionType actionType, std::string action) {
    if (actionType != Quobix::Newsfeed::ActionType::CTA || !LiveOpsOn()) return;
    Log::Warning(action);
    if (action == "playevent") Links::HomeManager->Play(false);
}
