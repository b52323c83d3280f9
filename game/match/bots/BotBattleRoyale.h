#pragma once
// The battle-royale bot: hunts smaller vorls, more often and further as the match goes
// on; at most two bots at a time hunt the user by priority.
#include "engine/core/GameObject.h"
#include "game/match/bots/BotVorlController.h"

class BaseGameManager;
class Vorl;

class BotBattleRoyale : public BotVorlController {
public:
    static constexpr float FULL_AGGRESSIVITY_SECONDS = 90.f;
    static constexpr int MAX_USER_HUNTERS = 2;
    static constexpr BotSteering::Hold FIRST_FAR_HOLD{10, 15};
    static constexpr BotSteering::Hold NEAR_HOLD{5, 10};
    static constexpr BotSteering::Hold ARM_DELAY{2.5f, 10};
    static constexpr BotSteering::Hold BOT_HUNT_HOLD{3, 8};

    void Awake() override;
    void Update() override;

    void SetTargetVorl();
    float GetAggressivityRatio() const;
    Vorl* FindClosestVorl(bool targetPlayersPriorty, float distanceMax);

    engine::Ref<Vorl> targetVorl;
    float agressiveTimer = 0;  // 0: not armed
    // Battle-royale bots hunting the user, shared by all of them.
    static int nbTargetPlayer;

private:
    void EndHunt();
    bool IsUser(const Vorl* v) const;

    bool _firstTarget = true;
    float _timeStart = 0;
    bool _huntingUser = false;  // the running hunt counts in nbTargetPlayer
    // The match whose hunts nbTargetPlayer counts; a new match starts from 0.
    static engine::Ref<BaseGameManager> _countedMatch;
};
