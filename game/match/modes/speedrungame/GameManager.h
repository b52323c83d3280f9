/*
 * Joins the base match manager with the host side of TimedClock, so one object owns both the run's
 * state and the answers the clock asks for. The clock queries the small Clock... predicates and
 * reports back through the On... steps, and the remaining seconds live in _clock alone. The points
 * total, the list of counted objects and the report values are kept here across those calls.
 */
#pragma once
// The speed run: the user alone in the city for 120 seconds, scored by the share of the
// city's points swallowed, with half time, one extra-time offer, star tiers by progress
// and the best progress saved as a percent with two decimals.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/match/BaseGameManager.h"
#include "game/match/Vorl.h"
#include "game/match/modes/defaultgame/TimedClock.h"
#include "game/match/modes/speedrungame/SpeedRunRules.h"

class Map;

namespace vorl::speedrungame {

class UIManager;

class GameManager : public BaseGameManager, public defaultgame::TimedClock::Host {
public:
    static constexpr int GAME_DURATION_IN_SECONDS = SpeedRunRules::GAME_DURATION_IN_SECONDS;
    static constexpr auto& XP_TABLE = Vorl::XP_TABLE;
    static constexpr auto& POINTS_PER_SIZE_TABLE = Vorl::POINTS_PER_SIZE_TABLE;
    static constexpr auto& STAR_REWARD_TABLE = SpeedRunRules::STAR_REWARD_TABLE;
    static constexpr auto& STAR_REWARD_THRESHOLD_TABLE = SpeedRunRules::STAR_REWARD_THRESHOLD_TABLE;

    // The running speed-run manager.
    static inline engine::Singleton<GameManager> InstanceMode;

    struct EditorReferences {
        engine::Prefab vorlTemplate;
    };
    EditorReferences references;

    void Awake() override;
    // The base lets go of its own state first, then the mode's singleton is cleared for this
    // object.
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
    // The user is alone in the city, so there are no kills to process.
    void ProcessKill(int, int) override {}
    void FinishGame() override;

    // A pause counts as half time only while seconds remain; at 0 it does not.
    bool IsHalfTime() const { return GameIsPaused && gameDuration() > 0; }
    void OnVorlLevelUp(int level);

    int gameDuration() const { return _clock.gameDuration; }
    int TotalPoints() const { return _totalPoints; }
    float Progress() const;
    int ExtraTimeAdded() const { return _extraTimeAdded; }

    // Clock steps.
    bool ClockUsesHalfTime() const override;
    bool ClockIsHalfTime() const override { return IsHalfTime(); }
    bool ClockMatchEnded() const override { return _hasGameEnded; }
    // The second test keeps an offer from opening over a run that was completed early.
    bool ClockShouldShowExtraTime() const override { return ShouldShowExtraTime && !_hasGameEnded; }
    void OnClockTime(int secondsLeft) override;
    void OnClockAlert(int secondsLeft) override;
    void OnHalfTimeCount(int count) override;
    void OnHalfTimeReached() override;
    void OnExtraTimeOffer(std::function<void(int)> addTime) override;
    void OnExtraTimeAdded(int secondsLeft) override;
    void OnClockEnd() override { GameEnd(false, -1); }

private:
    engine::Routine CountdownCoroutine();
    void CountdownStart();
    void RecordMatch(float progress, float best);
    UIManager* Screen() const;

    engine::Ref<Map> _currentMap;
    // Points of the objects in play plus those already swallowed. With 1000 registered, 300
    // swallowed and 100 lost off the map, it is 900 and the progress is a third.
    int _totalPoints = 0;
    // Objects counted in the total and not yet swallowed or lost, each held once.
    std::vector<engine::Ref<FallingObject>> _fallingObjects;
    defaultgame::TimedClock _clock;
    float _startTime = 0;
    int _extraTimeAdded = 0;
    // Empty until the half-time panel pauses the run, then "continue" or "grow".
    std::string _halfTimeEnd;
};

}  // namespace vorl::speedrungame
