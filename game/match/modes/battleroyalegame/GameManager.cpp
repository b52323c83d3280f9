/*
 * Runs a battle royale match from the loading screen to the recorded result. GameInit hands
 * callbacks to the shared loading routine, which spawns the user, then the bots, then starts the
 * countdown that leads to GameStart. From there captures and kills feed points and XP, and either
 * may lead through CheckGameOver to GameEnd and RecordMatch. The vorls still in play are the ones
 * in _currentVorls: a kill takes its victim out, and the ranking, the player counter and the end
 * test read what remains. Once _hasGameEnded is set, captures, kills and further end tests are
 * ignored.
 */
#include "game/match/modes/battleroyalegame/GameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/text/Formatter.h"
#include "game/foundation/App.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/foundation/VibrationUtils.h"
#include "game/home/SkinParameters.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/GameModeManager.h"
#include "game/match/Map.h"
#include "game/match/MapManager.h"
#include "game/match/StringDatabase.h"
#include "game/match/UICountdown.h"
#include "game/match/UICounter.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/VorlController.h"
#include "game/match/bots/BotBattleRoyale.h"
#include "game/match/modes/MatchReport.h"
#include "game/match/modes/MatchSetup.h"
#include "game/match/modes/battleroyalegame/UIGameOverBattleRoyale.h"
#include "game/match/modes/battleroyalegame/UIManager.h"

using namespace engine;

namespace vorl::battleroyalegame {

namespace {
constexpr const char* WHO = "BattleRoyale.GameManager";

// White stands in when there is no vorl to take a colour from.
Color MainColorOf(const Vorl* v) { return v ? v->CurrentSkinParameters().mainColor : Color::white(); }

template <class C>
void Show(C* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

// May be null, so callers check it, and the panels it gives, before each use.
UIManager* GameManager::Screen() const { return UIManager::Instance.get(); }

void GameManager::Awake() {
    Instance.Set(this);
    InstanceMode.Set(this);
    MatchSetup::BootIfAlone(WHO);
}

void GameManager::Start() {
    // Without the App the scene was opened on its own and Awake has asked for the boot; setting up
    // a match now would run without the game's services.
    if (!App::Instance()) return;
    GameInit();
}

void GameManager::GameInit() {
    BaseGameManager::GameInit();
    // A hunt left over from an unfinished match must not hold this match's bots back.
    BotBattleRoyale::nbTargetPlayer = 0;
    if (UIManager* ui = Screen()) {
        if (UILoading* loading = ui->LoadingComponent()) MatchSetup::PrepareLoading(loading, GetRandomTips());
        ui->OnGameInit();
        if (UICounter* kills = ui->KillCounterComponent()) kills->SetCount(_killCount);
    }
    MatchSetup::LoadSteps steps;
    steps.who = WHO;
    steps.vorls = BattleRoyaleRules::PLAYER_COUNT;
    // The coroutine outlives this call, so the panel is looked up each time and not captured as a
    // pointer that could go stale.
    steps.loading = [this] { return Screen() ? Screen()->LoadingComponent() : nullptr; };
    steps.loaded = [this] { _hasGameLoaded = true; };
    steps.vorlTemplate = references.vorlTemplate;
    steps.userLayer = BattleRoyaleRules::USER_LAYER_INDEX;
    steps.spawned = [this](Vorl* user, const std::vector<Ref<Transform>>& points) {
        user->OnLevelChanged.Subscribe(this, &GameManager::OnVorlLevelUp);
        // The current vorl must be set before SpawnBots, which reads its rank for the bots' draw
        // and its transform for their indicators.
        SetCurrentVorl(user);
        AddVorl(user);
        SpawnBots(points);
    };
    steps.ready = [this] {
        CountdownStart();
        MatchSetup::PlaceExtras(*this);
    };
    // The steps are moved into the coroutine because the local would be gone by its later stages.
    StartCoroutine(MatchSetup::LoadGame(_currentMap, std::move(steps)));
}

void GameManager::SpawnBots(const std::vector<Ref<Transform>>& points) {
    std::vector<std::string> names = StringDatabase::BotNames(LocalizationManager::GetLanguage());
    auto skins = MatchSetup::BotSkins();
    if (static_cast<int>(skins.size()) < BattleRoyaleRules::BOT_COUNT)
        Log::Warning("[BattleRoyale.GameManager:LoadGameCoroutine] " + std::to_string(skins.size()) +
                     " skins for 19 bots; some share one");
    RankManager* ranks = RankManager::Instance();
    const int rankRecords = ranks ? static_cast<int>(ranks->references.ranks.size()) : 0;
    // Without a user vorl the rank counts as 0, which keeps the bots to the lower half of the
    // records.
    const int userRank = _currentVorl ? _currentVorl->Rank() : 0;
    for (int i = 0; i < BattleRoyaleRules::BOT_COUNT; ++i) {
        const int rankBound = BattleRoyaleRules::BotRankBound(rankRecords, userRank);
        // With 10 records and a user of rank 0 the bound is 5, so bots draw 0 to 4. No records, or
        // a single one halved to 0, give rank 0 without a draw over an empty range.
        const int rank = rankBound > 0 ? Random::Range(0, rankBound) : 0;
        const Vector3 jitter(static_cast<float>(Random::Range(-5, 5)), 0, static_cast<float>(Random::Range(-5, 5)));
        GameObject* go = Instantiate(references.vorlTemplate, jitter, Quat::identity);
        Vorl* v = go ? go->GetComponent<Vorl>() : nullptr;
        // A template that builds no vorl costs one bot and leaves a gap in the ids; the match goes
        // on with fewer players.
        if (!v) continue;
        go->set_name("Bot " + std::to_string(i));
        // The user stands on point 0, so bots start at point 1. With 20 points bot 18 gets point
        // 19; with 10, bot 9 wraps round to the user's point. The set must not be empty, and
        // LoadGame goes home before this when it is.
        go->transform()->set_position(points[(i + 1) % points.size()]->position());
        // Id 0 belongs to the user, so bots take 1 to 19.
        v->SetPlayerId(i + 1);
        go->AddComponent<BotBattleRoyale>();
        v->SetIsBot(true);
        // With 5 skins bot 5 wears the same one as bot 0.
        if (!skins.empty()) v->SetSkin(*skins[i % skins.size()]);
        v->SetLevel(1);
        // Bots cycle through layers 0 to 5, bot 6 being back on 0, and leave layer 6 to the user.
        v->SetVorlLayerIndex(BattleRoyaleRules::BotLayerIndex(i));
        // Drawn with repetition: two bots may carry the same name, so tell vorls apart by player
        // id.
        if (!names.empty()) v->SetPseudo(names[Random::Range(0, static_cast<int>(names.size()))]);
        v->SetRank(rank);
        v->ShowCrown(false);
        AddVorl(v);
        if (UIManager* ui = Screen())
            if (UIIndicatorManager* ind = ui->IndicatorsComponent())
                ind->AddIndicator(_currentVorl ? _currentVorl->transform() : nullptr, v);
    }
}

void GameManager::CountdownStart() {
    if (UIManager* ui = Screen()) ui->OnGameStart();
    StartCoroutine(MatchSetup::Countdown(Screen() ? Screen()->CountdownComponent() : nullptr, [this] { GameStart(); }));
}

void GameManager::GameStart() {
    // No clock here, so no extra-time check either.
    _hasGameStarted = true;
    // The match length in the record counts from here, without loading or countdown.
    _startTime = Time::time();
    SetMovable(true);
    if (UIManager* ui = Screen()) {
        Show(ui->KillCounterComponent(), true);
        Show(ui->RankingComponent(), true);
        if (UICounter* players = ui->PlayerCounterComponent()) {
            players->gameObject()->SetActive(true);
            players->SetCount(static_cast<int>(_currentVorls.size()));
        }
    }
    StartCoroutine(RankingCoroutine());
}

Routine GameManager::RankingCoroutine() {
    // The flag is read again only after each wait, so the loop ends up to RANKING_SECONDS after
    // the match does.
    while (!_hasGameEnded) {
        UpdateRanking();
        co_await WaitForSeconds(RANKING_SECONDS);
    }
}

void GameManager::UpdateRanking() {
    std::vector<Vorl*> sorted;
    for (const Ref<Vorl>& v : _currentVorls)
        if (v) sorted.push_back(v.get());
    // Highest key first: level 3 with 40 points (30040) beats level 2 with 900 (20900). Equal keys
    // keep their order in _currentVorls, so tied rows do not swap between updates.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Vorl* a, const Vorl* b) {
        return BattleRoyaleRules::RankingKey(a->Level(), a->Points()) > BattleRoyaleRules::RankingKey(b->Level(), b->Points());
    });
    // front() below needs at least one vorl.
    if (sorted.empty()) return;
    if (sorted.front()->Points() <= 0) {
        // Before anyone scores the user heads the list and nobody wears the crown.
        auto user = std::find(sorted.begin(), sorted.end(), _currentVorl.get());
        // Moves the user to the front and keeps the others in order: A, B, user, C becomes user,
        // A, B, C. An eaten user is not in the list and is not put back.
        if (user != sorted.end()) std::rotate(sorted.begin(), user, user + 1);
        for (Vorl* v : sorted) v->ShowCrown(false);
    } else {
        for (size_t k = 0; k < sorted.size(); ++k) {
            sorted[k]->ShowCrown(k == 0);
            sorted[k]->SetPosition(static_cast<int>(k));
        }
    }
    if (UIManager* ui = Screen())
        if (UIRealTimeRanking* r = ui->RankingComponent()) r->UpdateRanking(sorted);
}

void GameManager::RegisterFallingObject(FallingObject* fo) {
    if (!fo) return;
    // A behaviour already on the object is kept; one is added only when there is none, pooled
    // objects being deactivated and the others respawned.
    FallingObjectBehaviour* fob = fo->GetComponent<FallingObjectBehaviour>();
    if (!fob) {
        // Nothing leaves the city for good: objects come back after their capture.
        if (fo->PooledObject()) fob = fo->gameObject()->AddComponent<DeactivableFallingObject>();
        else fob = fo->gameObject()->AddComponent<RespawnableFallingObject>();
    }
    fob->SetGameManager(this);
    fob->SetFallingObject(fo);
    AddFallingObject(fob);
}

void GameManager::UnregisterFallingObject(FallingObject* fo) { UnregisterBehaviourOf(fo); }

void GameManager::ProcessCapture(FallingObjectBehaviour* fob, int vorlId) {
    // -1 stands for no vorl. Captures that arrive after the end must not change the scores already
    // recorded.
    if (vorlId == -1 || _hasGameEnded || !fob) return;
    Vorl* v = GetVorl(vorlId);
    if (!v) return;
    BaseGameManager::ProcessCapture(fob, vorlId);
    FallingObject* fo = fob->GetFallingObject();
    // Read before AddXp, which may raise it; the comparison at the end relies on the old value.
    const int level = v->Level();
    // The object's points are an index into the table, held within 0 to 20; a missing object
    // counts as entry 0.
    const int p = POINTS_PER_SIZE_TABLE[std::clamp(fo ? fo->Points() : 0, 0, 20)];
    v->AddXp(p);
    v->AddPoints(p);
    if (v == _currentVorl.get()) {
        if (UIManager* ui = Screen())
            if (UIFloatingText* ft = ui->FloatingTextComponent()) ft->ShowText(Formatter::Format("+{0}", p));
        if (fo && fo->ObjectType() == FallingObject::FallingObjectType::Animal && fo->ObjectTags().size() >= 2)
            CheckAnimalsAchievement(fo->ObjectTags()[0], fo->ObjectTags()[1]);
        if (PlayerData::Instance()->Vibrations()) VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium);
    }
    // The end test is needed only when the level moved, for instance when the last vorl below
    // level 20 reaches it.
    if (v->Level() != level) CheckGameOver();
}

void GameManager::ProcessKill(int killerVorlId, int victimVorlId) {
    if (_hasGameEnded) return;
    Vorl* killer = GetVorl(killerVorlId);
    Vorl* victim = GetVorl(victimVorlId);
    if (!killer || !victim) return;
    UIManager* ui = Screen();
    // Taken from the victim's level while it is still in play: level 4 is worth 20, added both as
    // points and as XP.
    const int pts = victim->Level() * BattleRoyaleRules::KILL_POINTS_PER_LEVEL;
    if (killer == _currentVorl.get()) {
        _kills = BattleRoyaleRules::AddKill(_kills, Time::time());
        // The record and the screen use different counts. Kills at 10, 12 and 20 seconds show 3 on
        // the counter, but _killCount is 2, since the second came within the 5 second cool-down.
        _killCount = _kills.killCount;
        if (ui) {
            if (UICounter* k = ui->KillCounterComponent()) k->SetCount(_kills.consecutiveKillCount);
            if (UIFloatingText* ft = ui->FloatingTextComponent()) ft->ShowKill(MainColorOf(victim), _kills.killStreakCount, pts);
        }
    }
    if (victim == _currentVorl.get()) {
        // Kept for the end panel and the record, before the user's vorl dies and leaves the list.
        ++_deathCount;
        _killerId = killer->PlayerId();
        if (ui)
            if (UIGameOverBattleRoyale* over = ui->GameOverComponent()) over->SetKiller(killer);
    }
    killer->AddPoints(pts);
    killer->AddXp(pts);
    for (VorlController* c : victim->GetComponents<VorlController>()) c->SetCanMove(false);
    victim->Die(false);
    // Ids in the order of elimination; RecordMatch reads them backwards to place the swallowed.
    _eliminationOrder.push_back(victim->PlayerId());
    // Must come before the player counter and CheckGameOver: a victim still listed would be
    // counted, and an eaten user would pass for alive. References that have gone null are dropped
    // too.
    std::erase_if(_currentVorls, [victim](const Ref<Vorl>& v) { return !v || v.get() == victim; });
    if (ui)
        if (UICounter* players = ui->PlayerCounterComponent()) players->SetCount(static_cast<int>(_currentVorls.size()));
    CheckGameOver();
}

void GameManager::CheckGameOver() {
    if (_hasGameEnded) return;
    bool userAlive = false;
    std::vector<int> levels;
    for (const Ref<Vorl>& v : _currentVorls) {
        if (!v) continue;
        // The user's own level is included, so a lone survivor gives a list of one, which is a
        // victory.
        levels.push_back(v->Level());
        if (v->IsLocalPlayer()) userAlive = true;
    }
    const BattleRoyaleRules::End end = BattleRoyaleRules::CheckGameOver(userAlive, levels);
    if (end.outcome == BattleRoyaleRules::Outcome::GoesOn) return;
    UIGameOverBattleRoyale* over = Screen() ? Screen()->GameOverComponent() : nullptr;
    const bool victory = end.outcome == BattleRoyaleRules::Outcome::Victory;
    // The panel gets its result before GameEnd, which tells the UI that the match is over.
    if (over) {
        if (victory) over->SetKiller(nullptr);
        over->SetVictory(victory);
        over->SetRank(end.place);
    }
    // These three must be set before GameEnd, because RecordMatch reads them from there.
    _finalPlace = end.place;
    _eaten = !victory;
    _reward = end.stars;
    if (RankManager* r = RankManager::Instance()) r->AddXpReward(_reward);
    // The end report carries the real result rather than the base's constants.
    GameEnd(_eaten, end.place);
}

void GameManager::GameEnd(bool eaten, int position) {
    // Keeps the rewards, the vibration and the record to one run per match.
    if (_hasGameEnded) return;
    BaseGameManager::GameEnd(eaten, position);
    _hasGameEnded = true;
    SetMovable(false);
    if (UIManager* ui = Screen()) ui->OnGameEnd();
    CheckEndGameAchievements();
    if (PlayerData::Instance()->Vibrations()) VibrationUtils::StrongVibrate();
    // Last, so that the record sees the state the end steps have left.
    RecordMatch();
}

void GameManager::OnVorlLevelUp(int level) {
    Vorl* user = _currentVorl.get();
    if (!user) return;
    MatchSetup::FollowLevel(level);
    // A drop in level also arrives here: the flag suppresses the level-up text for that one change
    // and is then cleared, so the next rise is announced.
    if (!user->WillLevelDown)
        if (UIFloatingText* ft = Screen() ? Screen()->FloatingTextComponent() : nullptr)
            ft->ShowLevelUp(MainColorOf(user), level >= Vorl::VORL_LEVEL_MAX);
    user->WillLevelDown = false;
}

void GameManager::RecordMatch() {
    MatchReport::Match m;
    m.mode = gameModeId;
    if (MapManager* maps = MapManager::Instance(); maps && maps->CurrentMap()) m.map = maps->CurrentMap()->id;
    m.seconds = _hasGameStarted ? Time::time() - _startTime : 0;
    // Final order: the vorls left by level and points, then the swallowed ones, last swallowed first.
    std::vector<Vorl*> alive, out;
    for (const Ref<Vorl>& v : _currentVorls)
        if (v) alive.push_back(v.get());
    std::stable_sort(alive.begin(), alive.end(), [](const Vorl* a, const Vorl* b) {
        return BattleRoyaleRules::RankingKey(a->Level(), a->Points()) > BattleRoyaleRules::RankingKey(b->Level(), b->Points());
    });
    // Victory can come with every vorl at level 20 while another has more points. The user is
    // moved to the front so that the list agrees with the recorded place 0.
    if (_finalPlace == 0)
        if (auto u = std::find(alive.begin(), alive.end(), _currentVorl.get()); u != alive.end())
            std::rotate(alive.begin(), u, u + 1);
    // Backwards, so the last swallowed ranks best. An eaten user is the latest entry and lands
    // right after the survivors: with 3 left, at index 3, the same as _finalPlace.
    for (auto it = _eliminationOrder.rbegin(); it != _eliminationOrder.rend(); ++it)
        if (Vorl* v = GetVorl(*it)) out.push_back(v);
    std::vector<Vorl*> order = alive;
    order.insert(order.end(), out.begin(), out.end());
    int respawned = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Vorl* v = order[i];
        MatchReport::Player p;
        p.id = v->PlayerId();
        p.name = v->Pseudo();
        p.bot = !v->IsLocalPlayer();
        p.botLevel = p.bot ? "BotBattleRoyale" : "";
        p.level = v->Level();
        p.points = v->Points();
        p.place = static_cast<int>(i);
        m.players.push_back(std::move(p));
        // Indices from alive.size() on are swallowed vorls; one that is not dead by now counts as
        // respawned.
        if (i >= alive.size() && !v->IsDead()) ++respawned;
    }
    m.userPlace = _finalPlace;
    m.stars = _reward;
    m.bestScore = PlayerData::Instance()->GetBestScore(gameModeId);
    m.kills = _killCount;
    // _killerId means something only when the user was eaten, so a victory records no killer.
    m.killerId = _eaten ? std::optional<int>(_killerId) : std::nullopt;
    m.eaten = _eaten;
    m.respawned = respawned;
    MatchReport::Record(std::move(m));
}

}  // namespace vorl::battleroyalegame
