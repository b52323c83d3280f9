/*
 * Runs the timed match for the user and a group of bots, from loading to the final report.
 * GameInit starts the load, whose callbacks take the user, spawn the bots and begin the countdown;
 * GameStart then launches the clock and the ranking loop. The clock reports back through the
 * OnClock, OnHalfTime and OnExtraTime methods, while captures and kills feed points, experience
 * and achievement counters. GameEnd sorts the vorls by points, pays the reward and records the
 * match. The flag _hasGameEnded shuts off scoring, ranking and distance tracking from then on.
 */
#include "game/match/modes/defaultgame/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/Formatter.h"
#include "game/foundation/ABTestLoader.h"
#include "game/match/DisplayServices.h"
#include "game/foundation/App.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/VibrationUtils.h"
#include "game/home/AchievementKeys.h"
#include "game/match/CameraManager.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapFallback.h"
#include "game/match/MapManager.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"
#include "game/match/StringDatabase.h"
#include "game/match/UICountdown.h"
#include "game/match/UICounter.h"
#include "game/match/UIDeath.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIFrenzyPanel.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/UITimer.h"
#include "game/home/Skin.h"
#include "game/home/SkinParameters.h"
#include "game/match/Vorl.h"
#include "game/match/VorlController.h"
#include "game/match/bots/BotLevels.h"
#include "game/match/extras/ExtraManager.h"
#include "game/match/movers/MovableAnimation.h"
#include "game/match/movers/MovableManager.h"
#include "game/match/modes/MatchReport.h"
#include "game/match/modes/MatchSetup.h"
#include "game/match/modes/defaultgame/UIGameOverTimer.h"
#include "game/match/modes/defaultgame/UIManager.h"

using namespace engine;

namespace vorl::defaultgame {

namespace {
constexpr const char* WHO = "GameManager";

// White stands in when there is no vorl, so the kill and level texts need no check of their own.
Color MainColorOf(const Vorl* v) { return v ? v->CurrentSkinParameters().mainColor : Color::white(); }

}  // namespace

UIManager* GameManager::Screen() const { return UIManager::Instance.get(); }

void GameManager::Awake() {
    Instance.Set(this);
    InstanceMode.Set(this);
    MatchSetup::BootIfAlone(WHO);
}

void GameManager::Start() {
    // Without an App nothing is loaded, and with no user vorl Update returns at once.
    if (!App::Instance()) return;
    GameInit();
}

// Sets the opening state of the screens, then packs the rest of the setup into callbacks and
// returns while the load goes on in a coroutine. Work that needs the vorls belongs in the spawned
// or ready step, not after StartCoroutine.
void GameManager::GameInit() {
    BaseGameManager::GameInit();
    if (UIManager* ui = Screen()) {
        if (UILoading* loading = ui->LoadingComponent()) MatchSetup::PrepareLoading(loading, GetRandomTips());
        ui->OnGameInit();
        if (UITimer* timer = ui->TimerComponent()) timer->SetTime(GAME_DURATION_IN_SECONDS);
        if (UICounter* kills = ui->KillCounterComponent()) kills->SetCount(_killCount);
    }
    MatchSetup::LoadSteps steps;
    steps.who = WHO;
    steps.vorls = TimedMatchRules::PLAYER_COUNT;
    // Looks the screen up on each call instead of keeping a pointer, so a screen that goes away
    // during the load gives null and not a dangling address.
    steps.loading = [this] { return Screen() ? Screen()->LoadingComponent() : nullptr; };
    steps.loaded = [this] { _hasGameLoaded = true; };
    steps.vorlTemplate = references.vorlTemplate;
    steps.userLayer = TimedMatchRules::USER_LAYER_INDEX;
    steps.spawned = [this](Vorl* user, const std::vector<Ref<Transform>>& points) {
        // The user comes first: SpawnBots reads the user's rank for the bots' strength and the
        // user's transform for the indicators.
        TakeUser(user);
        SpawnBots(points);
    };
    steps.ready = [this] {
        CountdownStart();
        GameModeManager* modes = GameModeManager::Instance();
        if (modes && modes->IsModeEvent()) ProcessEventGameInit();
        else DisableEventObjects();
        InitExtra();
    };
    StartCoroutine(MatchSetup::LoadGame(_currentMap, std::move(steps)));
}

void GameManager::TakeUser(Vorl* v) {
    // SpawnBots makes no such subscription, which is why OnVorlLevelUp can treat its level as the
    // user's without asking whose it is.
    v->OnLevelChanged.Subscribe(this, &GameManager::OnVorlLevelUp);
    SetCurrentVorl(v);
    AddVorl(v);
    // The timed match's camera starts at the distance of the user's starting level.
    if (CameraManager* cam = CameraManager::Instance.get())
        if (auto d = TimedMatchRules::CameraDistance(v->VorlMode(), v->Level())) cam->SnapDistance(d->first, d->second);
}

// Creates the bots one by one from the same template as the user, giving each an id, a start
// point, a bot component, a skin, a name and a rank before it joins the match through AddVorl.
void GameManager::SpawnBots(const std::vector<Ref<Transform>>& points) {
    std::vector<std::string> names = StringDatabase::BotNames(LocalizationManager::GetLanguage());
    const std::vector<std::shared_ptr<SkinParameters>> botSkins = MatchSetup::BotSkins();
    if (static_cast<int>(botSkins.size()) < BOT_COUNT)
        Log::Warning("[GameManager:LoadGameCoroutine] " + std::to_string(botSkins.size()) +
                     " skins for the bots; some share one");
    RankManager* ranks = RankManager::Instance();
    // Missing rank data counts as 0 records, and a missing user as rank 0, so the bounds below can
    // still be computed.
    const int rankRecords = ranks ? static_cast<int>(ranks->references.ranks.size()) : 0;
    const int userRank = _currentVorl ? _currentVorl->Rank() : 0;
    GameModeManager* modes = GameModeManager::Instance();
    const bool eventMode = modes && modes->IsModeEvent();
    for (int i = 0; i < BOT_COUNT; ++i) {
        GameObject* go = Instantiate(references.vorlTemplate, Vec3::zero, Quat::identity);
        Vorl* v = go ? go->GetComponent<Vorl>() : nullptr;
        // A template without a Vorl skips this bot; the match then has fewer bots and its id stays
        // unused.
        if (!v) continue;
        go->set_name("Bot " + std::to_string(i));
        // Starts at the second point and wraps round: with 8 points, bot 0 takes point 1, bot 6
        // takes point 7 and bot 7 takes point 0.
        go->transform()->set_position(points[(i + 1) % points.size()]->position());
        // Ids start at 1 while the loop and the layer index start at 0. The same i + 1 is the key
        // in _botLevels, so the two must change together.
        v->SetPlayerId(i + 1);
        const float value = Random::value();
        // One draw serves twice: it helps choose the kind of bot here and becomes the bot's rank
        // below.
        const int r = Random::Range(0, TimedMatchRules::BotRankBound(rankRecords, userRank));
        const auto kind = TimedMatchRules::ChooseBotKind(eventMode, r, rankRecords, value);
        switch (kind) {
            case TimedMatchRules::BotKind::Event: go->AddComponent<BotTimerEvent>(); break;
            case TimedMatchRules::BotKind::Easy: go->AddComponent<BotTimerEasy>(); break;
            case TimedMatchRules::BotKind::Medium: go->AddComponent<BotTimerMedium>(); break;
            case TimedMatchRules::BotKind::Hard: go->AddComponent<BotTimerHard>(); break;
            case TimedMatchRules::BotKind::Extreme: go->AddComponent<BotTimerExtreme>(); break;
        }
        _botLevels[i + 1] = TimedMatchRules::BotKindName(kind);
        v->SetIsBot(true);
        // Skins are dealt in order and reused when they run out: with 3 skins, bot 3 gets skin 0
        // again.
        if (!botSkins.empty()) v->SetSkin(*botSkins[i % botSkins.size()]);
        v->SetLevel(1);
        v->SetVorlLayerIndex(i);
        // Each name is drawn independently, so two bots can carry the same one. The upper bound is
        // exclusive, which keeps the index inside the list.
        if (!names.empty()) v->SetPseudo(names[Random::Range(0, static_cast<int>(names.size()))]);
        v->ShowCrown(false);
        v->SetRank(r);
        AddVorl(v);
        if (UIManager* ui = Screen())
            if (UIIndicatorManager* ind = ui->IndicatorsComponent())
                ind->AddIndicator(_currentVorl ? _currentVorl->transform() : nullptr, v);
    }
}

// An id that belongs to no spawned bot gives an empty string; find is used because operator[]
// would add an entry and cannot run in a const method.
std::string GameManager::BotLevelOf(int playerId) const {
    auto it = _botLevels.find(playerId);
    return it == _botLevels.end() ? std::string() : it->second;
}

// Switches to the match screen before the countdown runs; play itself begins when the countdown
// calls GameStart.
void GameManager::CountdownStart() {
    if (UIManager* ui = Screen()) ui->OnGameStart();
    StartCoroutine(MatchSetup::Countdown(Screen() ? Screen()->CountdownComponent() : nullptr, [this] { GameStart(); }));
}

void GameManager::GameStart() {
    _hasGameStarted = true;
    // RecordMatch subtracts this from the time at the end to get the length of the match.
    _startTime = Time::time();
    SetMovable(true);
    if (UIManager* ui = Screen()) {
        if (UITimer* t = ui->TimerComponent()) t->gameObject()->SetActive(true);
        if (GameModeManager* modes = GameModeManager::Instance(); modes && modes->IsModeEvent() && ui->references.eventScore)
            ui->references.eventScore->SetActive(true);
        if (UICounter* k = ui->KillCounterComponent()) k->gameObject()->SetActive(true);
        if (UIRealTimeRanking* r = ui->RankingComponent()) r->gameObject()->SetActive(true);
        const BlackVorlConfig& power = Tuning::Get<BlackVorlConfig>();
        // One of the two power modes is enough to bring up the shared panel.
        if ((power.FrenzyModeEnabled || power.ChaseModeEnabled) && ui->references.frenzyPanel) {
            ui->references.frenzyPanel->gameObject()->SetActive(true);
            ui->references.frenzyPanel->Show();
        }
    }
    Ref<Object> owner(this);
    StartCoroutine(_clock.Run(*this, owner));
    StartCoroutine(RankingCoroutine());
    BaseGameManager::GameStart();
}

// Adds up how far the user's vorl travels, frame by frame, with separate totals for the time
// before and after half time. RecordMatch reports both.
void GameManager::Update() {
    Vorl* user = _currentVorl.get();
    if (!user || !_hasGameStarted || _hasGameEnded) return;
    if (user->IsDead()) {
        // A respawn is no travel.
        _userLastPosition.reset();
        return;
    }
    const Vector3 now = user->CurrentPosition();
    // The first frame after the start or a respawn has no earlier position, so it just stores one
    // and adds no distance.
    if (_userLastPosition) {
        const Vector3 d = now - *_userLastPosition;
        // gameDuration holds the seconds left, so a value at or below the half-time mark means the
        // second half.
        const bool after = _clock.gameDuration <= TimedMatchRules::HALF_TIME_SECONDS;
        // Height is ignored, so sinking or bouncing adds nothing: a step of 3 along x and 4 along
        // z counts as 5.
        _userDistance[after ? 1 : 0] += std::sqrt(d.x * d.x + d.z * d.z);
    }
    _userLastPosition = now;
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
    if (UIManager* ui = Screen()) ui->ShowHalfTime(count);
    // Reported once, as half time starts: its count has six ticks.
    if (count != defaultgame::TimedMatchRules::HALF_TIME_COUNT) return;
    const int points = _currentVorl ? _currentVorl->Points() : 0;
    const int rank = RankManager::Instance() ? RankManager::Instance()->CachedRank() : 0;
    if (auto* a = DisplayServices::Analytics()) a->HalfTimeTriggered(points, _killCount, rank, gameModeId);
}

void GameManager::OnHalfTimeReached() {
    UIManager* ui = Screen();
    // Only the half-time panel resumes the match: without one there is no pause.
    if (!ui || !ui->references.HalfTime) {
        Log::Warning("[GameManager:GameCoroutine] no half-time panel in the scene; the match goes on");
        return;
    }
    // The panel, opened by the count of 0, resumes the match; the autopilot answers it like a player.
    GameIsPaused = true;
}

// Pauses the match and passes addTime to the extra time screen, which answers later.
// OnExtraTimeAdded lifts the pause, so addTime has to be called even when the user declines.
void GameManager::OnExtraTimeOffer(std::function<void(int)> addTime) {
    if (UIManager* ui = Screen()) ui->HideAlerts();
    GameIsPaused = true;
    // addTime is moved in this branch alone, so it is still valid for the direct answer of 0
    // seconds when there is no screen to ask.
    if (BaseUIManager* base = BaseUIManager::BaseInstance.get()) base->ShowExtraTime(std::move(addTime));
    else addTime(0);
}

void GameManager::OnExtraTimeAdded(int secondsLeft) {
    // Cleared so that the offer is not made again when the added time runs out.
    ShouldShowExtraTime = false;
    GameIsPaused = false;
    OnClockTime(secondsLeft);
}

// GameEnd works out the place from the points and uses neither argument, so -1 stands for no known
// place.
void GameManager::OnClockEnd() { GameEnd(false, -1); }

void GameManager::FinishGame() {
    // Leaves five seconds on the clock instead of calling GameEnd, so the match still finishes
    // through the clock's own closing steps.
    _clock.gameDuration = 5;
    // Finishing means finishing: the time-up offer of extra time would hold the end.
    ShouldShowExtraTime = false;
}

// Refreshes the ranking at once and then every 0.2 s. The flag is tested after each wait, so the
// loop stops within one interval of the end.
Routine GameManager::RankingCoroutine() {
    while (!_hasGameEnded) {
        UpdateRanking();
        co_await WaitForSeconds(0.2f);
    }
}

// Collects the living references, lets TimedMatchRules order them by points, then applies the
// order to crowns, positions and the on-screen list. The _currentVorls order is left alone here;
// GameEnd is what sorts it.
void GameManager::UpdateRanking() {
    std::vector<Vorl*> players;
    for (const Ref<Vorl>& v : _currentVorls)
        if (v) players.push_back(v.get());
    std::vector<int> points;
    // An index into players, not into _currentVorls, since empty references were left out; it
    // stays -1 when the user is not among them.
    int userIndex = -1;
    for (size_t i = 0; i < players.size(); ++i) {
        points.push_back(players[i]->Points());
        if (players[i] == _currentVorl.get()) userIndex = static_cast<int>(i);
    }
    const TimedMatchRules::Ranking ranking = TimedMatchRules::ComputeRanking(points, userIndex);
    std::vector<Vorl*> sorted;
    for (int i : ranking.order) sorted.push_back(players[i]);
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Until someone scores nobody wears the crown and positions keep their last value. After
        // that, an order of 2, 0, 1 gives player 2 the crown and position 0, player 0 position 1
        // and player 1 position 2.
        sorted[i]->ShowCrown(ranking.anyScored && i == 0);
        if (ranking.anyScored) sorted[i]->SetPosition(static_cast<int>(i));
    }
    if (UIManager* ui = Screen())
        if (UIRealTimeRanking* r = ui->RankingComponent()) r->UpdateRanking(sorted);
}

// Credits a swallowed object to the vorl that took it, then passes it to the event, extras and
// chase handling. An id of -1, an unknown vorl or a capture after the end changes nothing, which
// keeps the final scores fixed.
void GameManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    if (vorlId == -1 || _hasGameEnded || !fob) return;
    Vorl* swallower = GetVorl(vorlId);
    if (!swallower) return;
    BaseGameManager::ProcessCapture(fob, vorlId);
    FallingObject* fo = fob->GetFallingObject();
    const int p = TimedMatchRules::CapturePoints(fo ? fo->Points() : 0);
    swallower->AddXp(p);
    swallower->AddPoints(p);
    if (swallower == _currentVorl.get()) {
        if (UIManager* ui = Screen())
            if (UIFloatingText* ft = ui->FloatingTextComponent()) ft->ShowText(engine::Formatter::Format("+{0}", p));
        // Must follow AddPoints, because the counter stores the user's new total as the score.
        CountUserCapture(fo);
        if (PlayerData::Instance()->Vibrations()) VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
    }
    // Counts moving objects taken by bots as well as by the user.
    if (fob->GetComponent<MovableAnimation>()) ++_moversSwallowed;
    if (fo && fo->HasObjectTag(EVENT_ITEM_TAG)) ProcessEventCapture(fob, vorlId);
    // The cast gives null when there is no extras manager or it is of another type, and the extras
    // are then skipped.
    if (auto* extras = dynamic_cast<Quobix::Extra::ExtraManager*>(extraManager.get())) extras->ProcessCapture(fob, vorlId);
    // Bots can swallow the power-up too, but the chase starts just for the user, and only with the
    // mode enabled.
    if (swallower == _currentVorl.get() && fo && fo->HasObjectTag(CHASE_POWER_UP_TAG) &&
        Tuning::Get<BlackVorlConfig>().ChaseModeEnabled)
        StartCoroutine(ChaseModeCoroutine());
}

// Updates the achievement counters for one capture by the user. The score is overwritten with the
// running total, while the others grow by one.
void GameManager::CountUserCapture(FallingObject* fo) {
    Links::IAchievementManager& counters = Links::AchievementManager();
    counters.SetTemporaryData(AchievementKeys::Score, _currentVorl ? _currentVorl->Points() : 0);
    counters.IncrementTemporaryData(AchievementKeys::EatAnything, 1);
    // A capture without object data still counted as something eaten above, but has no type or
    // tags to go on.
    if (!fo) return;
    switch (fo->ObjectType()) {
        case FallingObject::FallingObjectType::People:
            counters.IncrementTemporaryData(AchievementKeys::EatPeople, 1);
            break;
        case FallingObject::FallingObjectType::Vehicle:
            counters.IncrementTemporaryData(AchievementKeys::EatCar, 1);
            break;
        case FallingObject::FallingObjectType::Building:
            counters.IncrementTemporaryData(AchievementKeys::EatBuilding, 1);
            break;
        case FallingObject::FallingObjectType::Animal:
            // Both tags are read by index, so an animal with fewer than two is passed over.
            if (fo->ObjectTags().size() >= 2) CheckAnimalsAchievement(fo->ObjectTags()[0], fo->ObjectTags()[1]);
            break;
        default:
            break;
    }
    // Stands outside the switch, so a person tagged as a cop adds to both the people and the cop
    // counter.
    if (fo->HasObjectTag(COP_TAG)) counters.IncrementTemporaryData(AchievementKeys::EatCop, 1);
}

// Scores a kill for the killer, removes the victim, then updates the user's own counters and
// screens. Kills between two bots still give points but skip both user blocks.
void GameManager::ProcessKill(int killerVorlId, int victimVorlId) {
    if (_hasGameEnded) return;
    Vorl* killer = GetVorl(killerVorlId);
    Vorl* victim = GetVorl(victimVorlId);
    if (!killer || !victim) return;
    // Worked out before Die, so the points rest on the level the victim had when it was swallowed.
    const int pts = TimedMatchRules::KillPoints(victim->Level());
    killer->AddPoints(pts);
    killer->AddXp(pts);
    victim->Die(true);
    UIManager* ui = Screen();
    if (killer == _currentVorl.get()) {
        ++_killCount;
        if (ui)
            if (UICounter* k = ui->KillCounterComponent()) k->SetCount(_killCount);
        const float now = Time::time();
        // Compares now with the time of the previous kill, so _lastKillTime may be updated only
        // afterwards; set earlier, the gap would be zero at each kill.
        _consecutiveKillCount = TimedMatchRules::NextKillStreak(_consecutiveKillCount, now, _lastKillTime);
        CountFrenzyKill();
        _lastKillTime = now;
        if (ui)
            if (UIFloatingText* ft = ui->FloatingTextComponent())
                ft->ShowKill(MainColorOf(victim), _consecutiveKillCount, pts);
        Links::IAchievementManager& counters = Links::AchievementManager();
        // The comparison is strict: reaching SERIAL_KILLER_KILLS is not enough, one more kill is
        // needed.
        if (_killCount > SERIAL_KILLER_KILLS) counters.SetTemporaryData(AchievementKeys::SerialKiller, 1);
        counters.SetTemporaryData(AchievementKeys::Kills, _killCount);
        counters.SetTemporaryData(AchievementKeys::Score, killer->Points());
    }
    if (victim == _currentVorl.get()) {
        ++_deathCount;
        if (ui)
            if (UIDeath* d = ui->DeathComponent()) d->SetKillerName(killer->Pseudo(), MainColorOf(killer));
    }
}

// Answers a level change of the user's vorl with a new camera distance and a floating text.
// TakeUser sets the first distance with SnapDistance, while changes in play go through
// SetDistance.
void GameManager::OnVorlLevelUp(int level) {
    Vorl* user = _currentVorl.get();
    if (!user) return;
    if (auto d = TimedMatchRules::CameraDistance(user->VorlMode(), level))
        if (CameraManager* cam = CameraManager::Instance.get()) cam->SetDistance(d->first, d->second);
    UIFloatingText* ft = Screen() ? Screen()->FloatingTextComponent() : nullptr;
    if (level >= Vorl::VORL_LEVEL_MAX) {
        if (ft) ft->ShowLevelUp(MainColorOf(user), true);
        Links::AchievementManager->IncrementPersistentData(AchievementKeys::MaxSize, 1);
    } else {
        // A pending level-down suppresses the level-up text once; the flag is then cleared so the
        // next rise shows it again.
        if (!user->WillLevelDown && ft) ft->ShowLevelUp(MainColorOf(user), false);
        user->WillLevelDown = false;
    }
}

// Closes the match once; later calls return at the first check. The final place comes from sorting
// by points, whatever the arguments say, and the steps below build on that order.
void GameManager::GameEnd(bool eaten, int position) {
    if (_hasGameEnded) return;
    // The match's results (experience, best score, counters) reach the store together.
    engine::PlayerPrefs::Batch results;
    // After this sort the index in _currentVorls is the final place, and RecordMatch relies on it
    // too, so the list must not be reordered in between.
    SortVorls([](const Vorl& a, const Vorl& b) { return a.Points() > b.Points(); });
    int place = 0;
    for (size_t i = 0; i < _currentVorls.size(); ++i)
        if (_currentVorls[i].get() == _currentVorl.get()) place = static_cast<int>(i);
    BaseGameManager::GameEnd(false, place);
    // From here Update, the ranking loop, ProcessCapture and ProcessKill all stop acting, so the
    // scores shown and recorded stay the same.
    _hasGameEnded = true;
    SetMovable(false);
    std::vector<Vorl*> sorted;
    for (const Ref<Vorl>& v : _currentVorls)
        if (v) sorted.push_back(v.get());
    UIManager* ui = Screen();
    if (ui)
        if (UIGameOverTimer* board = ui->GameOverComponent()) board->SetLeaderboard(sorted);
    // Leaderboard and reward are set before OnGameEnd switches the screens, and the reward is also
    // what RecordMatch reports as stars.
    _reward = GetStarRewardByRank(place);
    if (RankManager* r = RankManager::Instance()) r->AddXpReward(_reward);
    if (ui) ui->OnGameEnd(eaten, place);
    if (place == 0) Links::AchievementManager->SetTemporaryData(AchievementKeys::FirstPlace, 1);
    PlayerData* data = PlayerData::Instance();
    const int points = _currentVorl ? _currentVorl->Points() : 0;
    // Only a strictly higher score is stored: with a best of 500, another 500 writes nothing and
    // 501 does.
    if (static_cast<float>(points) > data->GetBestScore(gameModeId)) {
        data->SetBestScore(gameModeId, static_cast<float>(points));
        data->SaveData();
    }
    CheckEndGameAchievements();
    if (data->Vibrations()) VibrationUtils::StrongVibrate();
    const bool eventMatch = GameModeManager::Instance() && GameModeManager::Instance()->IsModeEvent();
    // The report first: the event's end clears its counts.
    RecordMatch(place, eventMatch);
    if (eventMatch) ProcessEventGameEnd();
    (void)position;
}

// Gathers the match's figures into one report. It depends on GameEnd having sorted the vorls, set
// _reward and stored a new best score beforehand.
void GameManager::RecordMatch(int place, bool eventMatch) {
    MatchReport::Match m;
    m.mode = gameModeId;
    if (MapManager* maps = MapManager::Instance(); maps && maps->CurrentMap()) m.map = maps->CurrentMap()->id;
    // A match that ended before GameStart has no start time, so its length is given as 0.
    m.seconds = _hasGameStarted ? Time::time() - _startTime : 0;
    for (size_t i = 0; i < _currentVorls.size(); ++i) {
        const Vorl* v = _currentVorls[i].get();
        if (!v) continue;
        MatchReport::Player p;
        p.id = v->PlayerId();
        p.name = v->Pseudo();
        p.bot = !v->IsLocalPlayer();
        p.botLevel = BotLevelOf(v->PlayerId());
        p.level = v->Level();
        p.points = v->Points();
        // The sorted index, so a vorl that no longer exists leaves a gap in the places instead of
        // moving the others up.
        p.place = static_cast<int>(i);
        m.players.push_back(std::move(p));
    }
    m.userPlace = place;
    m.stars = _reward;
    m.bestScore = PlayerData::Instance()->GetBestScore(gameModeId);
    m.swallowed = _swallows.swallowed;
    m.creditedLate = _swallows.creditedLate;
    m.lost = _swallows.lost;
    m.swallowedBySize = _swallows.bySize;
    // Index 0 holds the distance before half time and index 1 the distance after, as filled in by
    // Update.
    m.userDistanceBeforeHalfTime = _userDistance[0];
    m.userDistanceAfterHalfTime = _userDistance[1];
    m.powerModes = {{"frenzy", {{"count", _frenzyUse.count}, {"seconds", _frenzyUse.seconds}}},
                    {"chase", {{"count", _chaseUse.count}, {"seconds", _chaseUse.seconds}}}};
    MovableManager* movers = MovableManager::Instance.get();
    // Without a movers manager its two figures are 0, while the swallowed count is kept here and
    // is still reported.
    m.movers = {{"prespawned", movers ? movers->Prespawned() : 0},
                {"spawned", movers ? movers->Spawned() : 0},
                {"swallowed", _moversSwallowed}};
    if (eventMatch) m.chests = {{"placed", _chestsPlaced}, {"eaten", EventObjectsEaten}, {"spins", Spins}};
    // Searches the scene for the object that counts falls; if there is none, both figures are 0.
    MapFallback* floor = GameObject::FindObjectOfType<MapFallback>();
    m.fellThrough = floor ? floor->FellThrough() : 0;
    m.leftMap = floor ? floor->LeftMap() : 0;
    // The report is moved out here, so fields have to be filled in above this call.
    MatchReport::Record(std::move(m));
}

}  // namespace vorl::defaultgame
