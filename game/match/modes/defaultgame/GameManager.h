#pragma once
#include <optional>
// The timed match: 120 seconds, the user and six bots on one map, points for swallowed
// objects and kills, a live ranking and stars by final place. Also runs the event mode.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/match/BaseGameManager.h"
#include "game/match/modes/defaultgame/TimedClock.h"
#include "game/match/modes/defaultgame/TimedMatchRules.h"

class Map;

namespace vorl::defaultgame {

class UIManager;

class GameManager : public BaseGameManager, public TimedClock::Host {
public:
    static constexpr int GAME_DURATION_IN_SECONDS = TimedMatchRules::GAME_DURATION_IN_SECONDS;
    static constexpr float GAME_KILL_COOLDOWN = TimedMatchRules::GAME_KILL_COOLDOWN;
    static constexpr int NB_KILL_STREAK_FOR_FRENZY_MODE = TimedMatchRules::NB_KILL_STREAK_FOR_FRENZY_MODE;
    static constexpr auto& XP_TABLE = Vorl::XP_TABLE;
    static constexpr auto& POINTS_PER_SIZE_TABLE = Vorl::POINTS_PER_SIZE_TABLE;
    static constexpr auto& STAR_REWARD_TABLE = TimedMatchRules::STAR_REWARD_TABLE;
    static constexpr int BOT_COUNT = TimedMatchRules::PLAYER_COUNT - 1;

    // The running timed-match manager.
    static inline engine::Singleton<GameManager> InstanceMode;

    struct EditorReferences {
        engine::Prefab vorlTemplate;
        engine::Prefab playerFrenzyModeSkin;
        engine::Prefab playerChaseModeSkin;
        engine::Prefab opponentChaseModeSkin;
    };
    EditorReferences references;

    void Awake() override;
    void OnDestroy() override {
        BaseGameManager::OnDestroy();
        InstanceMode.Clear(this);
    }
    void Start() override;
    // Follows the ground the user's vorl covers (run report).
    void Update() override;

    void GameInit() override;
    void GameStart() override;
    void GameEnd(bool eaten, int position) override;
    void ProcessCapture(FallingObjectBehaviour* fob, int vorlId) override;
    void ProcessKill(int killerVorlId, int victimVorlId) override;
    // The achievement counters of one of the user's swallows.
    void CountUserCapture(FallingObject* fo);
    void FinishGame() override;

    bool IsHalfTime() const { return GameIsPaused && gameDuration() > 0; }
    void HalfTimeDone() { GameIsPaused = false; }
    int GetStarRewardByRank(int rank) const { return TimedMatchRules::GetStarRewardByRank(rank); }
    void OnVorlLevelUp(int level);
    // Sorts the players by points, moves the crown and feeds the ranking display.
    void UpdateRanking();

    int gameDuration() const { return _clock.gameDuration; }
    void set_gameDuration(int seconds) { _clock.gameDuration = seconds; }
    int ConsecutiveKillCount() const { return _consecutiveKillCount; }
    float LastKillTime() const { return _lastKillTime; }
    // The bot level class name of a player (empty for the user).
    std::string BotLevelOf(int playerId) const;

    int Spins = 0;
    int EventObjectsEaten = 0;

    // Power modes (frenzy from kills, chase from the power-up) and the event match.
    static constexpr const char* CHASE_POWER_UP_TAG = "BlackVorlPowerUp";
    static constexpr const char* EVENT_ITEM_TAG = "event_item";
    static constexpr const char* COP_TAG = "PEOPLE_COP";
    // More kills than this in one match make a serial killer.
    static constexpr int SERIAL_KILLER_KILLS = 6;
    static constexpr int EVENT_CHESTS_TO_END = 5;
    // The opponents' level during a chase: half the user's, halves to even, within 1..20.
    static int WeakOpponentLevel(int userLevel);
    engine::Routine FrenzyModeCoroutine();
    engine::Routine ChaseModeCoroutine();
    void CheatStartBlackvorl();
    void ProcessEventGameInit();
    void ProcessEventGameEnd();
    void OnWheelEnd();
    int FrenzyKillStreak() const { return _frenzyKillStreak; }
    // How often and how long each power mode ran in this match.
    struct PowerModeUse {
        int count = 0;
        float seconds = 0;
    };
    const PowerModeUse& FrenzyUse() const { return _frenzyUse; }
    const PowerModeUse& ChaseUse() const { return _chaseUse; }
    int ChestsPlaced() const { return _chestsPlaced; }
    int MoversSwallowed() const { return _moversSwallowed; }

    // Clock steps.
    bool ClockUsesHalfTime() const override;
    bool ClockIsHalfTime() const override { return IsHalfTime(); }
    bool ClockMatchEnded() const override { return _hasGameEnded; }
    bool ClockShouldShowExtraTime() const override { return ShouldShowExtraTime && !_hasGameEnded; }
    void OnClockTime(int secondsLeft) override;
    void OnClockAlert(int secondsLeft) override;
    void OnHalfTimeCount(int count) override;
    void OnHalfTimeReached() override;
    void OnExtraTimeOffer(std::function<void(int)> addTime) override;
    void OnExtraTimeAdded(int secondsLeft) override;
    void OnClockEnd() override;

private:
    engine::Routine RankingCoroutine();
    void CountdownStart();
    void TakeUser(Vorl* user);
    void SpawnBots(const std::vector<engine::Ref<engine::Transform>>& points);
    void RecordMatch(int place, bool eventMatch);
    UIManager* Screen() const;

    engine::Ref<Map> _currentMap;
    float _lastKillTime = 0;
    int _consecutiveKillCount = 0;
    std::vector<engine::Ref<engine::GameObject>> _icons;
    TimedClock _clock;
    // Ground covered by the user's vorl, before and after half time (run report).
    std::optional<engine::Vector3> _userLastPosition;
    double _userDistance[2] = {0, 0};
    float _startTime = 0;
    std::map<int, std::string> _botLevels;
    // Power modes and event.
    void CountFrenzyKill();
    void ProcessEventCapture(FallingObjectBehaviour* fob, int vorlId);
    PowerModeUse _frenzyUse;
    PowerModeUse _chaseUse;
    int _chestsPlaced = 0;
    int _moversSwallowed = 0;
};

}  // namespace vorl::defaultgame
