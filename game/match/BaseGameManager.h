#pragma once
// Base of every mode's match manager: the running match's flags, its players and
// swallowable objects, the manual physics step, start and end reports, mass, tips,
// animal collection, end-of-match achievements and the ways out of a finished match.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/routine/Routine.h"
#include "game/match/FallingObjectGrid.h"

class Vorl;
class FallingObject;
class FallingObjectBehaviour;

// Registered objects in creation order: bots pick targets by walking this set, so an order
// by heap address would make a seeded match differ from build to build.
struct ByInstanceId {
    bool operator()(const FallingObjectBehaviour* a, const FallingObjectBehaviour* b) const;
};
using FallingObjectSet = std::set<FallingObjectBehaviour*, ByInstanceId>;

// How the match's swallows were credited: at the shaft's bottom, later (the object left
// play another way after falling into a shaft), or not at all. `bySize` counts swallows
// by the size they required (0..20).
struct SwallowCounts {
    int swallowed = 0;
    int creditedLate = 0;
    int lost = 0;
    std::vector<int> bySize = std::vector<int>(21, 0);
};

class BaseGameManager : public engine::MonoBehaviour {
public:
    // The manager of the running match; set at creation and kept after its scene is gone.
    static inline engine::Singleton<BaseGameManager> Instance;

    // Creation step.
    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }
    // Advances the physics world: nothing else steps it.
    void FixedUpdate() override;

    virtual void GameInit();
    virtual void GameStart();
    virtual void GameEnd(bool eaten, int position);
    // Registration as the timed modes do it, unless a mode has its own.
    virtual void RegisterFallingObject(FallingObject* fo) { RegisterWithDefaultBehaviour(fo); }
    virtual void UnregisterFallingObject(FallingObject* fo) { UnregisterBehaviourOf(fo); }
    virtual void ProcessCapture(FallingObjectBehaviour* fob, int vorlId);
    virtual void ProcessKill(int killerVorlId, int victimVorlId) = 0;
    virtual void RewardAds(bool complete);
    virtual void FinishGame();

    bool HasGameLoaded() const { return _hasGameLoaded; }
    bool HasGameStarted() const { return _hasGameStarted; }
    bool HasGameEnded() const { return _hasGameEnded; }
    Vorl* CurrentVorl() const;
    const FallingObjectSet& CurrentFallingObjects() const { return _currentFallingObjects; }
    // The same objects on a grid of the ground, for searches around a point.
    FallingObjectGrid& FallingObjectsGrid() { return _fallingObjectGrid; }
    const std::vector<engine::Ref<Vorl>>& CurrentVorls() const { return _currentVorls; }
    // The player of the match with this id, or null.
    Vorl* GetVorl(int playerId) const;
    bool SpawnInfiniteMovableElements() const { return _spawnInfiniteMovableElements; }
    int Reward() const { return _reward; }
    double MassCollected() const { return _massCollected; }
    int KillCount() const { return _killCount; }
    int DeathCount() const { return _deathCount; }
    const SwallowCounts& Swallows() const { return _swallows; }

    void CheckToShowExtraTime();
    std::string GetRandomTips();
    void CheckAnimalsAchievement(const std::string& animalId, const std::string& animalName);
    void CheckEndGameAchievements();
    void DisableEventObjects();
    void InitExtra();
    void HalfTimeDone();

    void LoadHome();
    void LoadHomeWithRewarded();
    void LoadHomeWithGetBiggerABTest();
    void LoadHomeWithEventGameMode();

    // Cheat panel.
    void KillPlayer();
    void MaxPlayerSize();
    void MinPlayerSize();

    bool GameIsPaused = false;
    engine::Ref<engine::MonoBehaviour> extraManager;
    std::string gameModeId;
    bool ShouldShowExtraTime = false;

protected:
    friend class FallingObjectBehaviour;
    // Player bookkeeping for the modes: the user first, then the bots in spawn order.
    void AddVorl(Vorl* vorl);
    void SetCurrentVorl(Vorl* vorl);
    void SortVorls(const std::function<bool(const Vorl&, const Vorl&)>& before);
    void AddFallingObject(FallingObjectBehaviour* fob);
    void RemoveFallingObject(FallingObjectBehaviour* fob);
    // Registration as the timed modes do it: a pooled object deactivates on capture, any
    // other is destroyed, unless the object already carries its own behaviour.
    void RegisterWithDefaultBehaviour(FallingObject* fo);
    void UnregisterBehaviourOf(FallingObject* fo);
    // Lets every controller of every player steer, or holds them all still.
    void SetMovable(bool canMove);
    // The scene to go back to after a match: the pile-up screen or home.
    void GoHome();

    bool _hasGameLoaded = false;
    bool _hasGameStarted = false;
    bool _hasGameEnded = false;
    engine::Ref<Vorl> _currentVorl;
    FallingObjectSet _currentFallingObjects;
    FallingObjectGrid _fallingObjectGrid;
    std::map<int, engine::Ref<Vorl>> _currentVorlDictionary;
    std::vector<engine::Ref<Vorl>> _currentVorls;
    bool _spawnInfiniteMovableElements = true;
    int _reward = 0;
    int _killCount = 0;
    int _deathCount = 0;
    int _frenzyKillStreak = 0;
    double _massCollected = 0;
    SwallowCounts _swallows;

private:
    // Counted by the behaviours as they report (or fail to report) a swallow.
    void CountSwallow(int sizeRequired, bool atBottom, bool credited);
};
