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
    engine::Routine LoadGameCoroutine();
    engine::Routine CountdownCoroutine();
    engine::Routine RankingCoroutine();
    void CountdownStart();
    Vorl* SpawnUser(const engine::Vector3& at);
    void SpawnBots(const std::vector<engine::Ref<engine::Transform>>& points);
    void ReturnHome(const std::string& why);
    void RecordMatch(int place);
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
};

}  // namespace vorl::defaultgame
