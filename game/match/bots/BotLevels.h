#pragma once
// The bot levels of the timed match and of its event mode: each decides, every frame,
// what its bot steers towards.
#include "engine/core/GameObject.h"
#include "game/match/bots/BotVorlController.h"

class Vorl;

// Half the time goes for a far object; flees from nearby vorls; roams while dead.
class BotTimerEasy : public BotVorlController {
public:
    static constexpr BotSteering::Hold NEAR_HOLD{5, 10};
    static constexpr BotSteering::Hold FAR_HOLD{10, 15};
    static constexpr BotSteering::Hold FLEE_HOLD{5, 10};
    void Update() override;
    bool runAway = false;
};

// Like the easy level with shorter flights; 30 % of medium bots always go near.
class BotTimerMedium : public BotVorlController {
public:
    static constexpr float OVER_AGRESSIVE_CHANCE = 0.3f;
    static constexpr BotSteering::Hold NEAR_HOLD{5, 10};
    static constexpr BotSteering::Hold FAR_HOLD{5, 10};
    static constexpr BotSteering::Hold FLEE_HOLD{2, 5};
    void Awake() override;
    void Update() override;
    bool runAway = false;
    bool isOverAgressive = false;
};

// Always goes for a near object, never flees, keeps steering while dead.
class BotTimerHard : public BotVorlController {
public:
    static constexpr BotSteering::Hold NEAR_HOLD{5, 10};
    void Update() override;
};

// Four picks in ten go for an event chest; keeps steering while dead.
class BotTimerEvent : public BotVorlController {
public:
    static constexpr float CHEST_DRAW_ABOVE = 0.6f;
    static constexpr BotSteering::Hold HOLD{5, 10};
    static constexpr const char* CHEST_TAG = "event_item";
    void Update() override;
    engine::Transform* FindNextChest();
};

// Hunts smaller vorls on a timer unless an object is closer; always goes for a near
// object; flees; roams while dead.
class BotTimerExtreme : public BotVorlController {
public:
    static constexpr float OVER_AGRESSIVE_CHANCE = 0.2f;
    static constexpr BotSteering::Hold NEAR_HOLD{5, 10};
    static constexpr BotSteering::Hold FLEE_HOLD{2, 5};
    static constexpr BotSteering::Hold HUNT_HOLD{5, 10};
    static constexpr BotSteering::Hold REST_AFTER_USER{10, 15};
    static constexpr BotSteering::Hold REST_AFTER_BOT{3, 5};
    static constexpr BotSteering::Hold REST_AFTER_DEAD{2, 5};
    static constexpr BotSteering::Hold REST_AFTER_GROWN{3, 10};
    void Awake() override;
    void Update() override;
    Vorl* FindClosestVorl();

    engine::Ref<Vorl> targetVorl;
    float agressiveTimer = 0;
    bool runAway = false;
    bool isOverAgressive = false;
};
