#pragma once
// Battle royale: the user against 19 bots on one map, no clock and no respawn. A
// swallowed vorl is out; the last vorl left, or every vorl left at level 20, wins. The
// live ranking orders by level, then points, and the stars follow the user's place.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"
#include "game/match/modes/battleroyalegame/BattleRoyaleRules.h"

class Map;

namespace vorl::battleroyalegame {

class UIManager;

class GameManager : public BaseGameManager {
public:
    static constexpr float GAME_KILL_COOLDOWN = BattleRoyaleRules::GAME_KILL_COOLDOWN;
    static constexpr auto& XP_TABLE = Vorl::XP_TABLE;
    static constexpr auto& POINTS_PER_SIZE_TABLE = Vorl::POINTS_PER_SIZE_TABLE;
    static constexpr auto& STAR_REWARD_TABLE = BattleRoyaleRules::STAR_REWARD_TABLE;
    static constexpr float RANKING_SECONDS = 0.2f;

    // The running battle-royale manager.
    static inline engine::Singleton<GameManager> InstanceMode;

    struct EditorReferences {
        engine::Prefab vorlTemplate;
    };
    EditorReferences references;

    void Awake() override;
    void OnDestroy() override {
        BaseGameManager::OnDestroy();
        InstanceMode.Clear(this);
    }
    void Start() override;

    void GameInit() override;
    void GameStart() override;
    void GameEnd(bool eaten, int position) override;
    void RegisterFallingObject(FallingObject* fo) override;
    void UnregisterFallingObject(FallingObject* fo) override;
    void ProcessCapture(FallingObjectBehaviour* fob, int vorlId) override;
    void ProcessKill(int killerVorlId, int victimVorlId) override;

    void CheckGameOver();
    void UpdateRanking();
    void OnVorlLevelUp(int level);
    int GetStarRewardByRank(int rank) const { return BattleRoyaleRules::GetStarRewardByRank(rank); }

    int ConsecutiveKillCount() const { return _kills.consecutiveKillCount; }
    int KillStreakCount() const { return _kills.killStreakCount; }
    // The user's final place (0-based) and killer, once the match has ended.
    int FinalPlace() const { return _finalPlace; }
    int KillerId() const { return _killerId; }

private:
    engine::Routine RankingCoroutine();
    void CountdownStart();
    void SpawnBots(const std::vector<engine::Ref<engine::Transform>>& points);
    void RecordMatch();
    UIManager* Screen() const;

    engine::Ref<Map> _currentMap;
    BattleRoyaleRules::Kills _kills;
    float _startTime = 0;
    int _finalPlace = -1;
    int _killerId = -1;
    bool _eaten = false;
    std::vector<int> _eliminationOrder;  // swallowed players' ids, in order
};

}  // namespace vorl::battleroyalegame
