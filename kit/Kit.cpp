/*
 * Answers the game's service calls from one shared state filled from the settings, and records
 * requests in the journal. Nearly every entry point first makes sure the kit is configured, so
 * even a plain getter can start it and count a launch. Answers are not given inside the call: they
 * go into a delayed queue or to an ad presenter, and the frame hook's Step delivers them. Step
 * also ends initialisation, which opens the remote items to readers that have no cached copy.
 */
#include "kit/Kit.h"

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace kit {
namespace {

struct Delayed {
    // An absolute time on the realtime clock, not a remaining wait.
    double due;
    std::function<void()> fn;
};

struct State {
    bool configured = false;
    KitSettings settings;
    double startTime = 0;
    bool initDone = false;
    engine::Event<> initEvent;
    int games = 0, launches = 0;
    std::string countersPath;
    Journal journal;
    std::unique_ptr<AdPresenter> custom;
    HeadlessAdPresenter headless;
    std::unique_ptr<AdPresenter> windowed;
    std::vector<Delayed> delayed;
    bool banner = false, crossPromo = false;
    int hook = 0;
    size_t scriptedRewarded = 0, scriptedInterstitials = 0;  // answers of the settings' scripts used so far
};
// Created on first use and never deleted, so it stays usable while other static objects are
// destroyed at exit. The journal's destructor therefore does not run; Add flushes after each line,
// so no entry is left in the buffer.
State& S() {
    static State* s = new State();
    return *s;
}

void EnsureStarted() {
    if (!S().configured) {
        engine::Log::Info("[Kit] not configured; starting with built-in settings");
        Kit::Configure(KitSettings());
    }
}

void SaveCounters() {
    State& s = S();
    if (s.countersPath.empty()) return;
    nlohmann::ordered_json j{{"gamesPlayed", s.games}, {"appLaunches", s.launches}};
    if (!engine::Files::WriteText(s.countersPath, j.dump(2) + "\n"))
        engine::Log::Warning("[Kit] cannot save the counters to " + s.countersPath);
}

void LoadCounters() {
    State& s = S();
    s.games = s.launches = 0;
    if (s.countersPath.empty() || !engine::Files::Exists(s.countersPath)) return;
    auto text = engine::Files::ReadText(s.countersPath, engine::Files::MAX_SETTINGS_BYTES);
    // Parsing runs without exceptions. Unreadable or malformed text gives a value that is not an
    // object, so both reads below warn and leave their counter at 0.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    auto read = [&](const char* key, int& out) {
        // The type is tested before get, which would throw on a string. The range test keeps the
        // value within an int: 2147483647 is accepted, 2147483648 is not. One bad counter does not
        // discard the other.
        if (j.is_object() && j.contains(key) && j[key].is_number_integer() && j[key].get<long long>() >= 0 &&
            j[key].get<long long>() < (1LL << 31))
            out = j[key].get<int>();
        else engine::Log::Warning(std::string("[Kit] counters file has no valid ") + key + "; counting from 0");
    };
    read("gamesPlayed", s.games);
    read("appLaunches", s.launches);
}

// Runs fn at the start of a later frame.
void Later(double seconds, std::function<void()> fn) {
    // A negative delay counts as 0. Even then fn waits for a Step, so a caller is never called
    // back from inside its own request.
    S().delayed.push_back({engine::FrameLoop::realtime() + std::max(0.0, seconds), std::move(fn)});
}

// A custom presenter wins, then a windowed one, then the headless one. When no windowed presenter
// could be made, the next call tries again.
AdPresenter& Presenter() {
    State& s = S();
    if (s.custom) return *s.custom;
    if (!s.windowed) s.windowed = MakeWindowedAdPresenter();
    if (s.windowed) return *s.windowed;
    return s.headless;
}

nlohmann::ordered_json ProvidersJson(const std::vector<AnalyticsProvider>& p) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (AnalyticsProvider x : p) a.push_back(static_cast<int>(x));
    return a;
}

}  // namespace

// A file that cannot be used still starts the kit, with the defaults that Load returns; only the
// closing log line depends on ok.
void Kit::Configure(const std::string& settingsPath) {
    bool ok = false;
    KitSettings s = KitSettings::Load(settingsPath, &ok);
    Configure(s);
    if (ok) engine::Log::Info("[Kit] settings from " + settingsPath);
}

// Starts from a clean state, so a repeated call drops earlier handlers, pending calls and any
// custom presenter, and counts another launch. The paths must be set before the counters are
// loaded and the first journal entry is added.
void Kit::Configure(const KitSettings& settings) {
    State& s = S();
    Reset();
    s.configured = true;
    s.settings = settings;
    const std::string& dir = engine::Application::persistentDataPath();
    if (!dir.empty() && engine::Files::MakeDirectories(dir)) {
        s.countersPath = engine::Files::Combine(dir, "kit_counters.json");
        s.journal.Open(engine::Files::Combine(dir, "kit_journal.jsonl"));
    } else {
        engine::Log::Warning("[Kit] no persistent folder; counters and journal stay in memory");
    }
    LoadCounters();
    // Counts given in the settings replace the saved ones, and the launch is added afterwards.
    // With appLaunches 5 and gamesPlayed 3, this run reports 6 and 3, and those values are written
    // to the counters file.
    if (settings.gamesPlayed) s.games = *settings.gamesPlayed;
    if (settings.appLaunches) s.launches = *settings.appLaunches;
    ++s.launches;
    SaveCounters();
    s.startTime = engine::FrameLoop::realtime();
    nlohmann::ordered_json launch{{"appLaunches", s.launches}, {"gamesPlayed", s.games}, {"cohort", settings.cohort}};
    launch["initDelaySeconds"] = settings.initDelaySeconds ? nlohmann::ordered_json(*settings.initDelaySeconds)
                                                           : nlohmann::ordered_json("never");
    s.journal.Add("launch", launch);
    // Reset leaves the hook in place, so it is added only when there is none; a second one would
    // run Step twice a frame.
    if (!s.hook) s.hook = engine::FrameLoop::AddHook(engine::FramePhase::Input, [] { Kit::Step(); });
}

const KitSettings& Kit::settings() {
    EnsureStarted();
    return S().settings;
}

// Pending delayed calls are dropped without being run. The frame hook stays, and Step does nothing
// until the kit is configured again. The journal is closed before its entries are cleared, so the
// file keeps its lines.
void Kit::Reset() {
    State& s = S();
    s.configured = false;
    s.settings = KitSettings();
    s.initDone = false;
    s.initEvent.Clear();
    s.games = s.launches = 0;
    s.countersPath.clear();
    s.journal.Close();
    s.journal.Clear();
    s.custom.reset();
    s.headless = HeadlessAdPresenter();
    s.windowed.reset();
    s.delayed.clear();
    s.banner = s.crossPromo = false;
    s.scriptedRewarded = s.scriptedInterstitials = 0;
}

void Kit::Step() {
    State& s = S();
    if (!s.configured) return;
    const double now = engine::FrameLoop::realtime();
    if (now < s.startTime) s.startTime = now;  // the engine clock was reset (tests)
    // The small tolerance absorbs rounding in the clock: at 0.7999999999999999 a delay of 0.8
    // counts as reached. A delay of 0 ends at the first Step, not inside Configure, which leaves
    // time to add handlers.
    if (!s.initDone && s.settings.initDelaySeconds && now - s.startTime + 1e-9 >= *s.settings.initDelaySeconds) {
        // The flag and the journal entry come before the event, so handlers already see the kit as
        // initialised and can read remote items, and whatever they journal follows this entry.
        s.initDone = true;
        s.journal.Add("initFinished", {{"afterSeconds", now - s.startTime}});
        s.initEvent.Invoke();
        s.initEvent.Clear();  // once: later handlers are never called
    }
    // Due calls are moved out before any of them runs, because a callback may queue another and so
    // change the vector being walked. The new one waits for the next Step, even with a delay of 0.
    // Calls run in the order queued, not by due time: if one due at 1.2 was queued before one due
    // at 1.1, a frame at 1.3 runs the 1.2 call first.
    std::vector<Delayed> due;
    for (auto it = s.delayed.begin(); it != s.delayed.end();) {
        if (now + 1e-9 >= it->due) {
            due.push_back(std::move(*it));
            it = s.delayed.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : due)
        if (d.fn) d.fn();
    // The presenters that exist are all stepped, not just the preferred one, so an ad begun before
    // a custom presenter was set can still advance. The pointers are tested after the callbacks,
    // which may have replaced or removed them.
    s.headless.Step();
    if (s.windowed) s.windowed->Step();
    if (s.custom) s.custom->Step();
}

engine::Event<>& Kit::OnInitFinished() {
    EnsureStarted();
    return S().initEvent;
}
bool Kit::IsInitialised() {
    EnsureStarted();
    return S().initDone;
}

// The pointer leads into the stored settings, so it must not be kept across a Configure or Reset.
const nlohmann::json* Kit::GetRemoteItemJson(const std::string& typeName) {
    EnsureStarted();
    State& s = S();
    if (!s.initDone && !s.settings.hasCachedRemoteItems) return nullptr;
    auto it = s.settings.remoteItems.find(typeName);
    return it == s.settings.remoteItems.end() ? nullptr : &*it;
}
bool Kit::HasCachedRemoteItems() {
    EnsureStarted();
    return S().settings.hasCachedRemoteItems;
}

const std::string& Kit::cohort() {
    EnsureStarted();
    return S().settings.cohort;
}
int Kit::gamesPlayed() {
    EnsureStarted();
    return S().games;
}
int Kit::appLaunches() {
    EnsureStarted();
    return S().launches;
}

void Kit::CustomEvent(const std::string& name, const Properties& properties, std::optional<std::string> type,
                      std::optional<std::vector<AnalyticsProvider>> providers) {
    EnsureStarted();
    nlohmann::ordered_json e{{"name", name}, {"properties", ToJson(properties)}};
    // The optional keys are written only when given, so a missing key in the journal means the
    // caller left the choice to the kit.
    if (type) e["type"] = *type;
    if (providers) e["providers"] = ProvidersJson(*providers);
    S().journal.Add("event", e);
}

void Kit::SetCrashKey(const std::string& key, const std::string& value) {
    EnsureStarted();
    S().journal.Add("crashKey", {{"key", key}, {"value", value}});
}

void Kit::GameStarted(const std::string& level, const Properties& properties) {
    EnsureStarted();
    State& s = S();
    // The count is raised and saved first, so the journal entry includes this game.
    ++s.games;
    SaveCounters();
    s.journal.Add("gameStarted", {{"level", level}, {"gamesPlayed", s.games}, {"properties", ToJson(properties)}});
}

void Kit::GameFinished(bool completed, float score, const std::string& level, const Properties& properties) {
    EnsureStarted();
    S().journal.Add("gameFinished", {{"completed", completed},
                                     {"score", score},
                                     {"level", level},
                                     {"properties", ToJson(properties)}});
}

namespace {
// Returns a reference so that ShowAd can advance the position that NextScripted reads. With the
// script "completed", "none", a position of 1 selects "none"; at 2 the script is used up.
size_t& ScriptUsed(AdFormat format) {
    return format == AdFormat::RewardedVideo ? S().scriptedRewarded : S().scriptedInterstitials;
}
// The next scripted answer of the format, if the script has one left.
const ScriptedAd* NextScripted(AdFormat format) {
    const AdFormatSettings& f = format == AdFormat::RewardedVideo ? S().settings.rewardedVideo : S().settings.interstitial;
    const size_t used = ScriptUsed(format);
    return used < f.script.size() ? &f.script[used] : nullptr;
}
// Only looks at the next scripted answer without using it up, so repeated checks agree until an ad
// is requested. An ad already showing makes both formats unavailable.
bool Available(AdFormat format, const std::string& placement) {
    const AdFormatSettings& f = format == AdFormat::RewardedVideo ? S().settings.rewardedVideo : S().settings.interstitial;
    const ScriptedAd* next = NextScripted(format);
    return (next ? next->available : f.For(placement).available) && !Presenter().showing();
}
}  // namespace

bool Kit::IsRewardedVideoAvailable(const std::string& placement) {
    EnsureStarted();
    return Available(AdFormat::RewardedVideo, placement);
}
bool Kit::IsInterstitialAvailable(const std::string& placement) {
    EnsureStarted();
    return Available(AdFormat::Interstitial, placement);
}
bool Kit::IsBannerAvailable() {
    EnsureStarted();
    return S().settings.bannerAvailable;
}

namespace {
void ShowAd(AdFormat format, const std::string& placement, std::function<void(AdOutcome)> done,
            nlohmann::ordered_json extra = nlohmann::ordered_json::object()) {
    State& s = S();
    const AdFormatSettings& f = format == AdFormat::RewardedVideo ? s.settings.rewardedVideo : s.settings.interstitial;
    AdRequest req{format, placement, f.For(placement), s.settings.windowedVideoSeconds};
    AdPresenter& presenter = Presenter();
    const ScriptedAd* scripted = NextScripted(format);
    if (scripted) {
        // The script decides only availability and outcome; the latency still comes from the
        // placement. The answer is used up even when the request then fails because another ad is
        // showing.
        req.settings.available = scripted->available;
        req.settings.outcome = scripted->outcome;
        ++ScriptUsed(format);
    }
    bool available = req.settings.available && !presenter.showing();
    nlohmann::ordered_json e{{"format", AdFormatName(format)}, {"placement", placement}, {"available", available}};
    if (scripted) e["scripted"] = true;
    for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
    s.journal.Add("adRequest", e);
    // The result is journaled before the caller is told, so entries made by its callback come
    // after it. Both the failing and the presented path end here.
    auto finish = [format, placement, done = std::move(done)](AdOutcome o, bool shown) {
        S().journal.Add("adResult", {{"format", AdFormatName(format)},
                                     {"placement", placement},
                                     {"shown", shown},
                                     {"outcome", AdOutcomeName(o)}});
        if (done) done(o);
    };
    if (!available) {
        // An unavailable ad also answers through the queue. A scripted "none" gives a request with
        // available false, then on a later Step a result with shown false and outcome "failed".
        Later(0, [finish] { finish(AdOutcome::Failed, false); });
        return;
    }
    // A skipped ad still counts as shown; only a failed one does not.
    presenter.Present(req, [finish](AdOutcome o) { finish(o, o != AdOutcome::Failed); });
}
}  // namespace

void Kit::ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) {
    EnsureStarted();
    ShowAd(AdFormat::RewardedVideo, placement, [done = std::move(done)](AdOutcome o) {
        if (done) done(o == AdOutcome::Completed);
    });
}

void Kit::ShowInterstitial(const std::string& placementType, std::function<void()> done, bool overrideConditions) {
    EnsureStarted();
    ShowAd(
        AdFormat::Interstitial, placementType,
        [done = std::move(done)](AdOutcome) {
            if (done) done();
        },
        {{"overrideConditions", overrideConditions}});
}

void Kit::ShowBanner(std::function<void(float)> done) {
    EnsureStarted();
    State& s = S();
    bool available = s.settings.bannerAvailable;
    float height = available ? s.settings.bannerHeight : 0.f;
    s.banner = available;
    s.journal.Add("banner", {{"action", "show"}, {"available", available}, {"height", height}});
    // The height is fixed at the time of the request, so hiding the banner before the callback
    // does not change what it receives.
    Later(0, [done = std::move(done), height] {
        if (done) done(height);
    });
}
void Kit::HideBanner() {
    EnsureStarted();
    S().banner = false;
    S().journal.Add("banner", {{"action", "hide"}});
}
bool Kit::bannerShown() {
    EnsureStarted();
    return S().banner;
}

void Kit::RewardedVideoButtonShown(const std::string& placement) {
    EnsureStarted();
    S().journal.Add("rewardedVideoButton", {{"placement", placement}, {"available", IsRewardedVideoAvailable(placement)}});
}

void Kit::SetAdPresenter(std::unique_ptr<AdPresenter> presenter) {
    // Must come before the assignment: starting the kit resets the state and would discard the new
    // presenter.
    EnsureStarted();
    S().custom = std::move(presenter);
}

void Kit::RequestConsentApplicability(std::function<void(bool)> answer) {
    EnsureStarted();
    bool applies = S().settings.consentApplies;
    S().journal.Add("consent", {{"action", "applicability"}, {"applies", applies}});
    Later(0, [answer = std::move(answer), applies] {
        if (answer) answer(applies);
    });
}
void Kit::ShowConsentSettings(std::function<void()> onClose) {
    EnsureStarted();
    S().journal.Add("consent", {{"action", "settings"}});
    Later(0, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
}
void Kit::ShowConsentBanner() {
    EnsureStarted();
    S().journal.Add("consent", {{"action", "banner"}, {"shown", S().settings.consentApplies}});
}

void Kit::ShowCrossPromo() {
    EnsureStarted();
    S().crossPromo = true;
    S().journal.Add("crossPromo", {{"action", "show"}});
}
void Kit::HideCrossPromo() {
    EnsureStarted();
    S().crossPromo = false;
    S().journal.Add("crossPromo", {{"action", "hide"}});
}
bool Kit::crossPromoShown() {
    EnsureStarted();
    return S().crossPromo;
}
void Kit::ShowRater() {
    EnsureStarted();
    S().journal.Add("rater", {{"action", "show"}});
}

void Kit::DelayedCall(float seconds, std::function<void()> fn) {
    EnsureStarted();
    Later(seconds, std::move(fn));
}

// Does not start the kit, so inspecting the journal counts no launch and adds no entry.
Journal& Kit::journal() { return S().journal; }

}  // namespace kit
