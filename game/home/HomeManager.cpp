/*
 * Runs the home screen: it pays out waiting experience, fills the widgets from the saved player
 * data and turns the different ways of starting a match into one path. Play, PlayBigger and the
 * automatic launches of Start meet in LaunchGame; LaunchAs then records the start and passes it
 * through the flight mode gate to RealStartGame, which loads the scene. The label in _nextStartHow
 * travels along that path and is used up by one launch. Other layers reach the current manager
 * through homeLink, and delayed work looks it up again or tests a Ref before using it.
 */
#include "game/home/HomeManager.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Formatter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/home/FlightModeController.h"
#include "game/home/HomeLevel.h"
#include "game/home/HomeModes.h"
#include "game/home/HomeNews.h"
#include "game/home/HomePlay.h"
#include "game/home/HomePseudo.h"
#include "game/home/HomeReport.h"
#include "game/home/HomeSettings.h"
#include "game/home/HomeSkins.h"
#include "game/home/HomeVorl.h"
#include "game/home/SkinManager.h"
#include "game/home/SpinMenuButton.h"
#include "game/home/Wheel.h"
#include "game/home/WheelUtils.h"
#include "game/match/GameModeManager.h"
#include "game/match/MapManager.h"
#include "game/match/modes/ModeLauncher.h"

using engine::Log;

namespace {

// Both default names are compared with the saved name in InitializePseudo, so players saved under
// an old value would stop being recognised as unnamed if either text changed.
constexpr const char* DEFAULT_PSEUDO = "Player";
constexpr const char* CHINESE_PSEUDO = "高手留个名吧";
constexpr const char* TREASURE_EVENT = "treasure";
// .NET ticks (100 ns since 1 January 0001) at the Unix epoch.
constexpr long long UNIX_EPOCH_TICKS = 621355968000000000LL;

long long UtcTicksNow() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns, so nanoseconds are divided by 100: one second after the Unix epoch adds
    // 10,000,000 ticks.
    return UNIX_EPOCH_TICKS + since / 100;
}

std::optional<long long> ParseTicks(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll reports an out-of-range number through errno and does not reset it on success, so a
    // stale value has to be cleared first.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number that is not negative: "12x" stops at the x and is refused,
    // as is "-5", while "0" is accepted.
    if (errno != 0 || !end || *end != '\0' || v < 0) return std::nullopt;
    return v;
}

void StoreSpinTimeNow() {
    // Written as plain decimal text, the form ParseTicks reads back; the wait for the next spin is
    // counted from this moment.
    engine::PlayerPrefs::SetString(HomeManager::LAST_SPIN_TIME_KEY, std::to_string(UtcTicksNow()));
    engine::PlayerPrefs::Save();
}

// The home as the lower layers reach it.
struct HomeLink : Links::IHomeManager {
    void ShowTotaliser() override {
        if (HomeManager* h = HomeManager::Instance()) h->ShowTotaliser();
    }
    void ProcessSpinMenuButton() override {
        if (HomeManager* h = HomeManager::Instance()) h->ProcessSpinMenuButton();
    }
    void ShowNewsfeedButton() override {
        if (HomeManager* h = HomeManager::Instance()) h->ShowNewsfeedButton();
    }
    void Play(bool forcePirateMap) override {
        if (HomeManager* h = HomeManager::Instance()) h->Play(forcePirateMap);
    }
};
// Holds no state, so this one object serves successive home visits: its methods look up the
// manager at call time and do nothing when there is none.
HomeLink homeLink;

AdManager* Ads() { return QuobixServiceLocator::Ads(); }

// The skin record of the player's skin; a saved index with no record falls back to the
// first skin, so that the preview, the name colour and the match agree.
const SkinParameters* CurrentSkin() {
    SkinManager* skins = SkinManager::Instance();
    App* app = App::Instance();
    if (!skins || !app) return nullptr;
    if (const SkinParameters* s = skins->GetSkinWithIndex(app->currentSkinIndex)) return s;
    if (skins->Skins.empty()) return nullptr;
    const SkinParameters* first = skins->Skins.front().get();
    Log::Warning("[HomeManager] no skin record with index " + std::to_string(app->currentSkinIndex) +
                 "; using the first skin (" + std::to_string(first->skinIndex) + ")");
    // The replacement index is written to the app and the saved data as well, so later lookups and
    // the next session ask for the first skin instead of the missing one.
    app->currentSkinIndex = first->skinIndex;
    PlayerData::Instance()->SetSkin(first->skinIndex);
    PlayerData::Instance()->SaveData();
    return first;
}

}  // namespace

void HomeManager::Awake() {
    // The last visit's manager stayed for the game-over screens; this visit replaces it.
    HomeManager* previous = Instance.get();
    // The old pointer has to be read before this call replaces it. The new object is also kept
    // across scene loads, so without destroying the previous one, homes would pile up visit after
    // visit.
    Instance.Set(this);
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (previous && previous != this) engine::GameObject::Destroy(previous->gameObject());
    // The getter is evaluated when the link is used and yields null while no home exists, so no
    // pointer to a destroyed manager is kept.
    Links::HomeManager.Set([] { return HomeManager::Instance() ? &homeLink : nullptr; });
    Links::PlayEventMatch.Set([] {
        if (HomeManager* h = HomeManager::Instance()) {
            // The label is set before Play, which fills in "play" only when it finds none.
            h->SetNextStartKind("replay");
            h->Play(true);
        }
    });
    HomeReport::Visit();

    if (!firstAwake) {
        // Later visits: the remote data is already there.
        ShowNewsfeedButton();
        if (Links::EventManager->HasEvent(TREASURE_EVENT) && Links::ConfigModelManager->Initialised()) ShowTotaliser();
        ProcessSpinMenuButton();
    }
    const bool currency = Tuning::Get<CurrencyConfig>().UseCurrency;
    if (references.goldCounter) references.goldCounter->SetActive(currency);
    if (currency) SetCurrencyText(PlayerData::Instance()->TotalMass());
    // Cleared after the check above has used it. The three calls skipped on the first visit can
    // still arrive through homeLink.
    firstAwake = false;
    if (Tuning::Get<GeneralConfig>().DisableRank && references.level) references.level->gameObject()->SetActive(false);
}

void HomeManager::OnDestroy() { Instance.Clear(this); }

void HomeManager::Start() {
    // Comes first because it pays the waiting experience, so the rank is up to date before the
    // other widgets are filled.
    InitializeLevel();
    InitializePseudo();
    InitializePlay();
    InitializeVorl();
    if (AdManager* ads = Ads()) {
        ads->ShowGDPRBanner();
        engine::Tweens::DelayedCall(1.f, [] {
            if (AdManager* a = Ads()) a->ShowCrossPromo();
        });
        ads->ShowBanner([](float) {});
    }
    if (AnalyticsController* analytics = QuobixServiceLocator::Analytics()) analytics->MainView();
    // Starts the guard period that Play and PlayBigger measure against. The automatic launches
    // below call LaunchGame directly and are not held back by it.
    _startHomeTime = engine::Time::realtimeSinceStartup();

    // Launches without a tap wait for the end of this first frame, after every home
    // widget has set up (the map preview draws the next map), so the map saved is the
    // map played.
    std::string how;
    if (App* app = App::Instance(); app && app->revenge) {
        // The request is cleared as it is read, so it launches one match only. It also wins over a
        // first-visit mode, which is not even taken in that case.
        app->revenge = false;
        app->enableBigStart = true;
        how = "revenge";
    } else if (auto mode = ModeLauncher::TakeFirstVisitMode()) {
        GameModeManager* modes = GameModeManager::Instance();
        // A mode that cannot be resolved leaves the label empty, and the home then simply waits
        // for the player.
        if (GameModeManager::Mode m = modes ? ModeLauncher::ResolveMode(*mode) : nullptr) {
            if (m->id == "Event") {
                // The event match is a switch, as the bonus play makes it: the mode before it
                // comes back at its end and is the one saved.
                if (modes->CurrentMode() && modes->CurrentMode()->id != "Event") modes->EventPreviousMode = modes->CurrentMode();
                modes->SetCurrentMode(m);
            } else {
                modes->SetCurrentMode(m);
                // An ordinary mode is shown on the play widget and saved as the last mode; the
                // event branch skips this call on purpose of keeping the earlier mode saved.
                OnChangeGameMode();
            }
            how = "mode";
        }
    }
    if (how.empty()) return;
    engine::Ref<HomeManager> self(this);
    engine::Tweens::DelayedCall(0.f, [self, how] {
        if (!self) return;
        self->SetNextStartKind(how);
        // A map asked for on the command line wins over the home's draw.
        if (how == "mode") ModeLauncher::ApplyRequestedMap();
        self->LaunchGame(false);
    }, true);
}

void HomeManager::ShowNewsfeedButton() {
    // Players of this cohort get no news button. The method only turns the button on, so calling
    // it again does no harm.
    if (App::IsLiveops0Cohort()) return;
    auto& feed = Links::NewsfeedManager();
    if (!feed.Initialised() || feed.NewsCount() < 1) return;
    if (references.newsButton) references.newsButton->SetActive(true);
}

void HomeManager::ShowTotaliser() {
    if (!references.totalizer) return;
    // Activated before Init receives it, so the totaliser is set up on an object that is already
    // live.
    references.totalizer->SetActive(true);
    Links::Totalizer->Init(references.totalizer.get());
}

void HomeManager::ProcessSpinMenuButton() {
    SpinMenuButton* button = references.spinMenuButton.get();
    // Without the cohort and both configurations the stored time is neither read nor written, and
    // control falls through to hiding the button.
    const bool eligible = App::IsLiveops0Cohort() && Links::ConfigManager->Initialised() &&
                          Links::ConfigModelManager->Initialised();
    if (eligible) {
        std::optional<long long> last;
        if (engine::PlayerPrefs::HasKey(LAST_SPIN_TIME_KEY)) {
            const std::string text = engine::PlayerPrefs::GetString(LAST_SPIN_TIME_KEY, "");
            last = ParseTicks(text);
            if (!last)
                Log::Warning("[HomeManager.ProcessSpinMenuButton] \"" + std::string(LAST_SPIN_TIME_KEY) + "\" holds '" +
                             text + "', not a tick count; starting the interval again");
        }
        if (last) {
            // A minute is 600,000,000 ticks, so 54,000,000,000 ticks give 90 minutes. With an
            // interval of 60 the button shows; at exactly 60 it stays hidden, as the comparison is
            // strict.
            const double minutes = static_cast<double>(UtcTicksNow() - *last) / 600000000.0;
            const int interval = Links::ConfigManager->GetConfigPropertyInt("wof_interval", 0);
            if (minutes > interval) {
                if (button) {
                    button->gameObject()->SetActive(true);
                    button->ActivatePulses();
                }
                // Leaves early, because the code at the end of the method hides the button for the
                // remaining cases.
                return;
            }
        } else {
            // With no usable time on record the interval starts now, so the button appears after a
            // full wait and not on this first check.
            StoreSpinTimeNow();
        }
    }
    if (button) {
        button->DeactivatePulses();
        button->gameObject()->SetActive(false);
    }
}

std::string HomeManager::CurrencyText(double mass) {
    // Amounts under 1000 are shown whole with K, larger ones are divided by 1000 and shown with T:
    // 250 gives "250K" and 1500 gives "1.50T".
    if (mass < 1000) return engine::Formatter::ToString(mass, "0") + "K";
    return engine::Formatter::ToString(mass / 1000.0, "0.00") + "T";
}

void HomeManager::SetCurrencyText(double currentMass) {
    if (references.goldCounterText) references.goldCounterText->set_text(CurrencyText(currentMass));
}

void HomeManager::SpinMenuButtonClick() {
    KitCalls::CustomEvent("main_menu_spin", KitCalls::Properties::object());
    if (SpinMenuButton* button = references.spinMenuButton.get()) {
        button->DeactivatePulses();
        button->gameObject()->SetActive(false);
    }
    // The next wait counts from the tap, not from the end of the spin, so the interval restarts
    // even if the wheel does not open.
    StoreSpinTimeNow();
    Quobix::Wheel::Wheel* wheel = references.wheel.get();
    // Before the wheel's own book-keeping, so the payment comes first; once, however often
    // the button was tapped while a wheel that did not open kept the handler waiting.
    if (wheel) {
        wheel->OnEnd.Unsubscribe(this, &HomeManager::OnWheelEnd);
        wheel->OnEnd.Subscribe(this, &HomeManager::OnWheelEnd);
    }
    const int spins = Links::ConfigManager->GetConfigPropertyInt("wof_spins", 0);
    Quobix::Wheel::WheelUtils::ShowWheel(wheel, spins, false, "home");
}

void HomeManager::OnWheelEnd(Quobix::Wheel::Wheel* wheel) {
    // The subscription lasts for one wheel; the next tap subscribes again.
    if (wheel) wheel->OnEnd.Unsubscribe(this, &HomeManager::OnWheelEnd);
    Quobix::Wheel::WheelUtils::RewardResultCache(1);
    // Runs after the reward call, so experience waiting by then is cashed in and animated here,
    // without leaving the home.
    InitializeLevel();
    if (Links::Totalizer->IsActive()) Links::Totalizer->ProcessHeldBonusPoints();
}

void HomeManager::ProcessPostRankUp() {
    if (!App::IsLiveops0Cohort() || !Links::ConfigManager->Initialised()) return;
    const int factory = Links::ConfigInt("factory_unlock_level").value_or(0);
    const int fever = Links::ConfigInt("fever_unlock_level").value_or(0);
    const int cork = Links::ConfigInt("cork_unlock_level").value_or(0);
    const int bonus = Links::ConfigInt("bonus_unlock_level").value_or(3);
    RankManager* ranks = RankManager::Instance();
    const int r = ranks ? ranks->CachedRank() : 0;
    if (r == factory && references.factoryUnlockPopup) references.factoryUnlockPopup->SetActive(true);
    if (r == fever && references.feverUnlockPopup) references.feverUnlockPopup->SetActive(true);
    if (r == cork && references.corkUnlockPopup) references.corkUnlockPopup->SetActive(true);
    // The popups above need the exact rank, whereas this holds from the threshold upwards: with
    // the default of 3, ranks 3, 4 and higher swap the play button for the bonus one.
    if (r >= bonus) {
        if (references.bonusPlayButton) references.bonusPlayButton->SetActive(true);
        if (references.play && references.play->playButton) references.play->playButton->gameObject()->SetActive(false);
    }
}

void HomeManager::BonusPlayButtonClick() {
    GameModeManager* modes = GameModeManager::Instance();
    if (!modes) return;
    // Remembers the mode to return to after the event match. If the event mode is already current,
    // the remembered one is kept, since storing it would make the event return to itself.
    if (modes->CurrentMode() && modes->CurrentMode()->id != "Event") modes->EventPreviousMode = modes->CurrentMode();
    const auto& list = modes->references.gameModes;
    // Sets the mode without OnChangeGameMode, so the saved last mode stays the player's own
    // choice.
    if (GameModeManager::EVENT_MODE_INDEX < static_cast<int>(list.size()))
        modes->SetCurrentMode(list[GameModeManager::EVENT_MODE_INDEX]);
    else
        Log::Error("[HomeManager.BonusPlayButtonClick] no event mode record; the current mode is kept");
    SetNextStartKind("bonus");
    Play(true);
}

void HomeManager::AnimateCashIn(int r) {
    RankManager* ranks = RankManager::Instance();
    HomeLevel* level = references.level.get();
    if (!ranks || !level) return;
    // The argument is the rank held before the payment. A player already at the top has nothing to
    // animate, so the full bar is just drawn again.
    if (ranks->IsMaxRank(r)) {
        level->SetRankMax(ranks->GetRankParameters(r));
        return;
    }
    const int r2 = ranks->CachedRank();
    if (r2 == r) {
        level->UpdateRank(ranks->CachedXp(), ranks->GetRankParameters(r));
    } else if (ranks->IsMaxRank(r2)) {
        // From the rank the player had, however many ranks the reward crossed.
        level->LevelUpMaxRank(ranks->GetRankParameters(r), ranks->GetRankParameters(r2));
    } else {
        // One animation covers the whole jump: going from rank 2 to 4 shows a single popup with
        // the medals of 2 and 4, and the bar then fills towards the requirement of 4.
        level->LevelUpRank(ranks->GetRankParameters(r), ranks->GetRankParameters(r2));
    }
}

void HomeManager::InitializeLevel() {
    RankManager* ranks = RankManager::Instance();
    if (!ranks) {
        Log::Error("[HomeManager.InitializeLevel] no rank manager; nothing cashed in");
        return;
    }
    const bool disabled = Tuning::Get<GeneralConfig>().DisableRank;
    HomeLevel* level = disabled ? nullptr : references.level.get();
    const int r = ranks->CachedRank();
    if (level) {
        // Draws the state before payment, which gives the animation its starting fill.
        if (ranks->IsMaxRank(r)) level->SetRankMax(ranks->GetRankParameters(r));
        else level->SetRank(ranks->CachedXp(), ranks->GetRankParameters(r));
    }
    // The reward and the old rank are read before cashing in, so the report can hold the amount
    // and the ranks on both sides of it.
    const int x = ranks->XpReward();
    if (x <= 0) return;
    if (level) level->SetReward(x);
    ranks->CashInXpReward();
    HomeReport::RecordCashIn({x, r, ranks->CachedRank()});
    // With the rank display off the experience is still paid, only not shown.
    if (disabled) return;
    AnimateCashIn(r);
    if (AdManager* ads = Ads()) ads->ShowRater();
}

void HomeManager::AddXpExternal(int amount) {
    RankManager* ranks = RankManager::Instance();
    if (!ranks) return;
    if (references.level) references.level->SetReward(amount);
    // Taken before the payment for the same reason as in InitializeLevel. The bar is not redrawn
    // first, so the animation continues from the fill it shows, and no rater is requested.
    const int r = ranks->CachedRank();
    ranks->AddXpReward(amount);
    ranks->CashInXpReward();
    HomeReport::RecordCashIn({amount, r, ranks->CachedRank()});
    if (!Tuning::Get<GeneralConfig>().DisableRank) AnimateCashIn(r);
}

void HomeManager::InitializePseudo() {
    PlayerData* data = PlayerData::Instance();
    const bool chinese = LocalizationManager::GetLanguage() == "Chinese";
    // Only an untouched default name follows the language; a name the player typed matches neither
    // test and is kept. The change is saved even when there is no name widget to show it.
    if (chinese && data->Pseudo() == DEFAULT_PSEUDO) {
        data->SetPseudo(CHINESE_PSEUDO);
        data->SaveData();
    } else if (!chinese && data->Pseudo() == CHINESE_PSEUDO) {
        data->SetPseudo(DEFAULT_PSEUDO);
        data->SaveData();
    }
    if (!references.pseudo) return;
    references.pseudo->SetPseudo(data->Pseudo());
    if (const SkinParameters* skin = CurrentSkin()) references.pseudo->SetColor(skin->mainColor);
}

void HomeManager::InitializePlay() {
    if (!references.play) return;
    GameModeManager* modes = GameModeManager::Instance();
    // With no mode manager the widget is given null instead of a mode.
    references.play->SetGameMode(modes ? modes->CurrentMode() : nullptr);
    references.play->UpdateBestScore();
}

void HomeManager::InitializeVorl() {
    if (!references.vorl) return;
    // The skin may be null when there are no skin records or managers, and it is handed to the
    // widget as it is.
    references.vorl->SetSkin(CurrentSkin());
    references.vorl->PlaySkinFX();
}

void HomeManager::Play(bool forcePirateMap) {
    if (engine::Time::realtimeSinceStartup() - _startHomeTime < PLAY_GUARD_SECONDS) {
        // A start refused by the guard also drops its label, or a rejected "replay" would be
        // reported as the kind of the next ordinary start.
        _nextStartHow.clear();
        return;
    }
    if (App* app = App::Instance()) app->enableBigStart = false;
    if (_nextStartHow.empty()) _nextStartHow = "play";
    LaunchGame(forcePirateMap);
}

void HomeManager::PlayBigger() {
    // The guard comes before the label is set, so there is nothing to clear on this path.
    if (engine::Time::realtimeSinceStartup() - _startHomeTime < PLAY_GUARD_SECONDS) return;
    if (App* app = App::Instance()) app->enableBigStart = true;
    SetNextStartKind("bigger");
    LaunchGame(false);
}

void HomeManager::LaunchGame(bool) {
    std::string how = _nextStartHow.empty() ? "play" : _nextStartHow;
    // The label is copied and then cleared before launching, so it describes this start alone,
    // even if the gate refuses it.
    _nextStartHow.clear();
    LaunchAs(how);
}

void HomeManager::LaunchAs(const std::string& how) {
    GameModeManager* modes = GameModeManager::Instance();
    // Recorded before the gate is asked, since the match may start inside that call; a refusal is
    // then marked on this latest record.
    HomeReport::RecordStart({how, modes && modes->CurrentMode() ? modes->CurrentMode()->id : "", false});
    // The start action reaches the manager through Instance only: it may run after this
    // visit's scene is gone.
    auto start = [] {
        if (HomeManager* h = HomeManager::Instance()) h->RealStartGame();
    };
    FlightModeController* gate = FlightModeController::Instance();
    // Without a gate the action runs at once and the comma expression yields true, so the start
    // counts as accepted.
    const bool started = gate ? gate->TryStartGame(start) : (start(), true);
    if (!started) HomeReport::MarkLastStartRefused();
}

void HomeManager::RealStartGame() {
    Links::AchievementManager->ResetTemporaryData();
    if (MapManager* maps = MapManager::Instance()) {
        // A map already chosen, by the home's preview or by a request, is kept; one is drawn only
        // when there is none. It is saved before the scene loads, so the record matches the map
        // played.
        if (!maps->CurrentMap()) maps->PrepareNextMap(false);
        if (maps->CurrentMap()) {
            PlayerData::Instance()->SetLastMap(maps->CurrentMap()->id);
            PlayerData::Instance()->SaveData();
        }
    }
    if (AdManager* ads = Ads()) ads->HideCrossPromo();
    GameModeManager* modes = GameModeManager::Instance();
    const GameModeManager::Mode mode = modes ? modes->CurrentMode() : nullptr;
    // A negative build index means the scene cannot be loaded, so the home stays open instead of
    // asking for it.
    if (!mode || engine::SceneManager::BuildIndexOf(mode->gameScene) < 0) {
        Log::Error("[HomeManager.RealStartGame] the current mode has no scene in the build list; staying home");
        return;
    }
    Log::Info("[HomeManager.RealStartGame] starting a match of mode " + mode->id);
    engine::SceneManager::LoadScene(mode->gameScene);
}

void HomeManager::OnChangeGameMode() {
    GameModeManager* modes = GameModeManager::Instance();
    // Without a current mode nothing is redrawn or saved, so the last valid choice stays on
    // record.
    if (!modes || !modes->CurrentMode()) return;
    if (references.play) {
        references.play->SetGameMode(modes->CurrentMode());
        references.play->UpdateBestScore();
    }
    PlayerData::Instance()->SetLastMode(modes->CurrentMode()->id);
    PlayerData::Instance()->SaveData();
}

void HomeManager::OnChangeSkin() {
    // Called before the index is saved, because it may replace an index that has no record; the
    // value stored below is then the corrected one.
    const SkinParameters* skin = CurrentSkin();
    if (references.vorl) references.vorl->SetSkin(skin);
    if (references.pseudo && skin) references.pseudo->SetColor(skin->mainColor);
    if (App* app = App::Instance()) PlayerData::Instance()->SetSkin(app->currentSkinIndex);
    PlayerData::Instance()->SaveData();
}

void HomeManager::DisplayHomeUI(bool state) {
    if (references.vorl) references.vorl->DisplayWithAnimation(state);
    if (references.settings) references.settings->DisplayWithAnimation(state);
    if (references.level) references.level->DisplayWithAnimation(state);
    if (references.skins) references.skins->DisplayWithAnimation(state);
    if (references.modes) references.modes->DisplayWithAnimation(state);
    // The name and the play widget are switched on or off at once, while the others run their own
    // transitions.
    if (references.pseudo) references.pseudo->gameObject()->SetActive(state);
    if (references.play) references.play->gameObject()->SetActive(state);
    if (references.news) references.news->DisplayWithAnimation(state);
    Links::Totalizer->DisplayWithAnimation(state);
    if (AdManager* ads = Ads()) {
        if (state) ads->ShowCrossPromo();
        else ads->HideCrossPromo();
    }
    if (references.vorl) {
        // The skin effect follows the same state, so it does not keep playing behind a hidden
        // home.
        if (state) references.vorl->PlaySkinFX();
        else references.vorl->StopSkinFX();
    }
}
