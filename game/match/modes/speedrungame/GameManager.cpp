/*
 * Carries one speed run from scene load to recorded result. Start calls GameInit, which hands
 * callbacks to MatchSetup::LoadGame; when loading is ready the countdown calls GameStart, which
 * starts the clock coroutine. The clock then drives half time, the extra-time offer and the end
 * through its Host calls, while ProcessCapture turns swallowed objects into XP, points and
 * progress. Registering, unregistering and capture share _totalPoints and _fallingObjects. GameEnd
 * is reached from the clock or from a complete city, and _hasGameEnded lets only the first call
 * through.
 */
#include "game/match/modes/speedrungame/GameManager.h"

#include "game/match/modes/defaultgame/TimedMatchRules.h"
#include "game/match/modes/halftime/HalfTimeUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/text/Formatter.h"
#include "game/foundation/App.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/Tuning.h"
#include "game/foundation/VibrationUtils.h"
#include "game/home/SkinParameters.h"
#include "game/match/DisplayServices.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "game/match/UICountdown.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UILoading.h"
#include "game/match/UITimer.h"
#include "game/match/modes/MatchReport.h"
#include "game/match/modes/MatchSetup.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"
#include "game/match/modes/speedrungame/UIGameOverSpeedRun.h"
#include "game/match/modes/speedrungame/UIManager.h"
#include "game/match/modes/speedrungame/UIProgressionSpeedRun.h"

using namespace engine;

namespace vorl::speedrungame {

namespace {
constexpr const char* WHO = "SpeedRun.GameManager";
Color MainColorOf(const Vorl* v) { return v ? v->CurrentSkinParameters().mainColor : Color::white(); }
}  // namespace

UIManager* GameManager::Screen() const { return UIManager::Instance.get(); }

void GameManager::Awake() {
    Instance.Set(this);
    InstanceMode.Set(this);
    MatchSetup::BootIfAlone(WHO);
}

void GameManager::Start() {
    if (!App::Instance()) return;
    GameInit();
}

float GameManager::Progress() const {
    return SpeedRunRules::Progress(_currentVorl ? _currentVorl->Points() : 0, _totalPoints);
}

void GameManager::GameInit() {
    BaseGameManager::GameInit();
    _hasGameEnded = _hasGameLoaded = _hasGameStarted = false;
    if (UIManager* ui = Screen()) {
        if (UILoading* loading = ui->LoadingComponent()) MatchSetup::PrepareLoading(loading, GetRandomTips());
        ui->OnGameInit();
        if (UITimer* timer = ui->TimerComponent()) timer->SetTime(GAME_DURATION_IN_SECONDS);
        if (UIProgressionSpeedRun* bar = ui->ProgressionComponent()) {
            bar->SetProgression(0, 1);
            bar->SetBest(PlayerData::Instance()->GetBestScore(gameModeId));
        }
    }
    MatchSetup::LoadSteps steps;
    steps.who = WHO;
    // Looked up when the loader asks, so a screen that is missing by then yields null.
    steps.loading = [this] { return Screen() ? Screen()->LoadingComponent() : nullptr; };
    steps.loaded = [this] { _hasGameLoaded = true; };
    steps.vorlTemplate = references.vorlTemplate;
    steps.userLayer = SpeedRunRules::USER_LAYER_INDEX;
    steps.spawned = [this](Vorl* user, const std::vector<Ref<Transform>>&) {
        user->OnLevelChanged.Subscribe(this, &GameManager::OnVorlLevelUp);
        SetCurrentVorl(user);
        AddVorl(user);
    };
    steps.ready = [this] {
        CountdownStart();
        MatchSetup::PlaceExtras(*this);
    };
    StartCoroutine(MatchSetup::LoadGame(_currentMap, std::move(steps)));
}

void GameManager::CountdownStart() {
    if (UIManager* ui = Screen()) ui->OnGameStart();
    StartCoroutine(CountdownCoroutine());
}

Routine GameManager::CountdownCoroutine() {
    // This class's GameStart runs as the countdown's callback. The base's GameStart waits until
    // the countdown routine has finished, which is why the override does not call it.
    co_await MatchSetup::Countdown(Screen() ? Screen()->CountdownComponent() : nullptr, [this] { GameStart(); });
    // The extra-time decision comes half a second after the start.
    BaseGameManager::GameStart();
}

void GameManager::GameStart() {
    _hasGameStarted = true;
    // Taken here and not in GameInit, so loading and countdown are left out of the reported
    // seconds.
    _startTime = Time::time();
    SetMovable(true);
    if (UIManager* ui = Screen()) {
        if (UITimer* t = ui->TimerComponent()) t->gameObject()->SetActive(true);
        if (UIProgressionSpeedRun* bar = ui->ProgressionComponent()) bar->gameObject()->SetActive(true);
    }
    Ref<Object> owner(this);
    StartCoroutine(_clock.Run(*this, owner));
}

bool GameManager::ClockUsesHalfTime() const { return Tuning::Get<HalfTimeConfig>().UseHalfTime; }

void GameManager::OnClockTime(int secondsLeft) {
    if (UIManager* ui = Screen())
        if (UITimer* t = ui->TimerComponent()) t->SetTime(secondsLeft);
}

void GameManager::OnClockAlert(int secondsLeft) {
    if (UIManager* ui = Screen()) ui->AlertRemainingTime(secondsLeft);
}

void GameManager::OnHalfTimeCount(int count) {
    // The last swallow can complete the city during the count; the half-time panel must not come
    // up over the result.
    if (_hasGameEnded) return;
    // The clock counts 5 to 0; the screen shows it as the count from -5 to 0 without its sign.
    if (UIManager* ui = Screen()) ui->ShowHalfTime(-count);
    // Reported once, as half time starts: its count has six ticks.
    if (count != defaultgame::TimedMatchRules::HALF_TIME_COUNT) return;
    const int points = _currentVorl ? _currentVorl->Points() : 0;
    const int rank = RankManager::Instance() ? RankManager::Instance()->CachedRank() : 0;
    if (auto* a = DisplayServices::Analytics()) a->HalfTimeTriggered(points, _killCount, rank, gameModeId);
}

void GameManager::OnHalfTimeReached() {
    UIManager* ui = Screen();
    // The run pauses only when there is a panel, because the panel's choice is what lifts the
    // pause.
    if (_hasGameEnded || !ui || !ui->references.HalfTime) {
        if (!_hasGameEnded) Log::Warning("[SpeedRun.GameManager:GameCoroutine] no half-time panel in the scene; the run goes on");
        return;
    }
    GameIsPaused = true;
    // The default outcome, replaced by "grow" only after the pause. A run recorded before the
    // coroutine below resumes is reported as "continue".
    _halfTimeEnd = "continue";
    // Both refs go to the coroutine as parameters, which are copied into its frame. Captures would
    // live in the temporary lambda object, which is gone by the time the wait resumes.
    Ref<GameManager> self(this);
    Ref<HalfTimeUI> panel(ui->references.HalfTime->GetComponent<HalfTimeUI>());
    // How the pause ended, for the run report: the panel's choice, not a swallow that
    // happened to level the vorl up meanwhile.
    StartCoroutine([](Ref<GameManager> self, Ref<HalfTimeUI> panel) -> Routine {
        co_await WaitWhile([self] { return self && self->GameIsPaused; });
        if (self && panel && panel->Grew()) self->_halfTimeEnd = "grow";
    }(self, panel));
}

// The clock gets its answer through addTime, so each path either hands it to the offer panel or
// calls it with 0.
void GameManager::OnExtraTimeOffer(std::function<void(int)> addTime) {
    // Never over a finished run.
    if (_hasGameEnded) {
        addTime(0);
        return;
    }
    if (UIManager* ui = Screen()) ui->HideAlerts();
    if (BaseUIManager* base = UIManager::Instance.get()) base->ShowExtraTime(std::move(addTime));
    else addTime(0);
}

// Lowering ShouldShowExtraTime makes ClockShouldShowExtraTime false, so the clock is not told to
// offer again. The seconds are kept for the run report, a negative value as 0.
void GameManager::OnExtraTimeAdded(int secondsLeft) {
    ShouldShowExtraTime = false;
    _extraTimeAdded = std::max(0, secondsLeft);
    OnClockTime(secondsLeft);
}

void GameManager::FinishGame() {
    _clock.gameDuration = 5;
    BaseGameManager::FinishGame();
}

// Links the object's behaviour to this manager, then adds its points to the city's total. An
// object enabled again repeats the first part but is counted once: one worth 3 points that
// registers twice adds 3, not 6.
void GameManager::RegisterFallingObject(FallingObject* fo) {
    if (!fo) return;
    FallingObjectBehaviour* fob = fo->GetComponent<FallingObjectBehaviour>();
    if (!fob) {
        if (fo->PooledObject()) fob = fo->gameObject()->AddComponent<DeactivableFallingObject>();
        else fob = fo->gameObject()->AddComponent<DestroyableFallingObject>();
    }
    fob->SetGameManager(this);
    fob->SetFallingObject(fo);
    AddFallingObject(fob);
    // Counted once while it is in play, however often it is enabled.
    if (std::find(_fallingObjects.begin(), _fallingObjects.end(), Ref<FallingObject>(fo)) != _fallingObjects.end()) return;
    _totalPoints += fo->Points();
    _fallingObjects.emplace_back(fo);
}

// Takes an unswallowed object out of the total. A swallowed one is already off the list, so the
// search misses it and its points stay.
void GameManager::UnregisterFallingObject(FallingObject* fo) {
    if (!fo) return;
    UnregisterBehaviourOf(fo);
    // Once the run is over the total is frozen, so objects removed afterwards cannot change its
    // progress.
    if (_hasGameStarted && _hasGameEnded) return;
    auto it = std::find(_fallingObjects.begin(), _fallingObjects.end(), Ref<FallingObject>(fo));
    if (it == _fallingObjects.end()) return;
    // Gone without being swallowed: it no longer counts toward the city's total.
    _totalPoints -= fo->Points();
    _fallingObjects.erase(it);
}

void GameManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    if (_hasGameEnded || !fob) return;
    FallingObject* fo = fob->GetFallingObject();
    Vorl* v = _currentVorl.get();
    if (!v || vorlId != v->PlayerId()) {
        // An object that left the map unswallowed (or fell into no one) leaves the total
        // and earns nothing.
        if (fo) UnregisterFallingObject(fo);
        return;
    }
    // Erased without lowering _totalPoints, and before the base call: if the object unregisters on
    // its way out, the list no longer holds it. Otherwise each swallow would shrink the city and
    // inflate the progress.
    if (fo) std::erase(_fallingObjects, Ref<FallingObject>(fo));
    BaseGameManager::ProcessCapture(fob, vorlId);
    const int points = fo ? fo->Points() : 0;
    // The table index is held to 0..20: an object worth 35 earns the XP of entry 20, while
    // AddPoints still gets the full 35.
    v->AddXp(POINTS_PER_SIZE_TABLE[std::clamp(points, 0, 20)]);
    v->AddPoints(points);
    if (UIManager* ui = Screen()) {
        // std::clamp needs an upper bound no lower than its lower one, hence the max with 0.
        if (UIProgressionSpeedRun* bar = ui->ProgressionComponent())
            bar->SetProgression(std::clamp(v->Points(), 0, std::max(0, _totalPoints)), _totalPoints);
        // An object worth 5 in a city of 2000 shows +0.25%.
        if (UIFloatingText* ft = ui->FloatingTextComponent())
            ft->ShowText(Formatter::Format("+{0:0.00}%", SpeedRunRules::SharePercent(points, _totalPoints)));
    }
    if (fo && fo->ObjectType() == FallingObject::FallingObjectType::Animal && fo->ObjectTags().size() >= 2)
        CheckAnimalsAchievement(fo->ObjectTags()[0], fo->ObjectTags()[1]);
    if (PlayerData::Instance()->Vibrations()) VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
    // Checked last, so the final swallow is already in the points and on the bar when the run
    // closes.
    if (SpeedRunRules::Complete(v->Points(), _totalPoints)) GameEnd(false, -1);
}

// Closes the run once, in order: flag, open panels, result values, best score, reward, result
// screen, record. The arguments are not used; the base receives false and -1 whatever the caller
// passed.
void GameManager::GameEnd(bool eaten, int position) {
    if (_hasGameEnded) return;
    BaseGameManager::GameEnd(false, -1);
    (void)eaten;
    (void)position;
    // Raised before the offer panel is refused, so a clock step that follows finds the run over
    // and makes no new offer.
    _hasGameEnded = true;
    SetMovable(false);
    GameIsPaused = false;
    UIManager* ui = Screen();
    // An offer or half-time panel still open closes with the run.
    if (ui && ui->extraTimePanel && ui->extraTimePanel->IsOpen()) ui->extraTimePanel->CALLBACK_RefuseExtraTime();
    if (ui && ui->references.HalfTime) ui->references.HalfTime->SetActive(false);
    const float p = Progress();
    if (ui)
        if (UIGameOverSpeedRun* over = ui->GameOverComponent()) {
            over->SetColor(MainColorOf(_currentVorl.get()));
            over->SetScore(p);
        }
    PlayerData* data = PlayerData::Instance();
    // The best score is kept as a percent: progress 0.87654 becomes 87.65. An equal or lower
    // result leaves the save untouched.
    const float best = SpeedRunRules::BestPercent(p);
    if (data->GetBestScore(gameModeId) < best) {
        data->SetBestScore(gameModeId, best);
        data->SaveData();
    }
    // Progress 0.87 misses 0.9 but reaches 0.8, which earns 20 stars. This comes before OnGameEnd,
    // because the result screen asks the match for its reward.
    _reward = SpeedRunRules::Stars(p);
    if (RankManager* r = RankManager::Instance()) r->AddXpReward(_reward);
    if (ui) ui->OnGameEnd();
    CheckEndGameAchievements();
    if (data->Vibrations()) VibrationUtils::StrongVibrate();
    RecordMatch(p, data->GetBestScore(gameModeId));
}

// Follows each level change of the user's vorl. With WillLevelDown set, the level-up text is
// skipped and the flag cleared, so the next rise is announced again.
void GameManager::OnVorlLevelUp(int level) {
    Vorl* user = _currentVorl.get();
    if (!user) return;
    MatchSetup::FollowLevel(level);
    if (!user->WillLevelDown)
        if (UIFloatingText* ft = Screen() ? Screen()->FloatingTextComponent() : nullptr)
            ft->ShowLevelUp(MainColorOf(user), level >= Vorl::VORL_LEVEL_MAX);
    user->WillLevelDown = false;
}

void GameManager::RecordMatch(float progress, float best) {
    MatchReport::Match m;
    m.mode = gameModeId;
    if (MapManager* maps = MapManager::Instance(); maps && maps->CurrentMap()) m.map = maps->CurrentMap()->id;
    m.seconds = _hasGameStarted ? Time::time() - _startTime : 0;
    if (const Vorl* v = _currentVorl.get()) {
        MatchReport::Player p;
        p.id = v->PlayerId();
        p.name = v->Pseudo();
        p.level = v->Level();
        p.points = v->Points();
        m.players.push_back(std::move(p));
    }
    m.userPlace = 0;
    m.stars = _reward;
    m.bestScore = best;
    m.progress = progress;
    // Two decimals, as stored (the float's binary tail is not part of it).
    m.bestPercent = std::round(static_cast<double>(best) * 100.0) / 100.0;
    m.extraTimeSeconds = _extraTimeAdded;
    // Left unset when the run never paused for half time, which differs from a pause that ended in
    // "continue".
    if (!_halfTimeEnd.empty()) m.halfTime = _halfTimeEnd;
    MatchReport::Record(std::move(m));
}

}  // namespace vorl::speedrungame
