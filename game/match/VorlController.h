#pragma once
// Moves a vorl: the user's joystick, the development keyboard, and (in the bots'
// folder) the bot brains. The match manager grants the permission to move.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class Vorl;

class VorlController : public engine::MonoBehaviour {
public:
    // Creation step: takes the vorl of the same object.
    void Awake() override;
    bool CanMove() const { return _canMove; }
    void SetCanMove(bool v) { _canMove = v; }
    Vorl* GetVorl() const;

protected:
    // The steps every steering controller shares: heading from an input and the
    // wall-sliding move with its unsticking.
    void TurnTowards(const engine::Vector3& input);
    // Moves by m (already scaled by the frame time) times the vorl's speed and k,
    // sliding along invisible walls; unsticks with the raw step when sliding cancels it.
    void MoveWithWalls(engine::Vector3 m, const engine::Vector3& input, float k);
    int _wallLayerMask = 0;
    bool _canMove = false;
    engine::Ref<Vorl> _vorl;
};

class VorlJoystickController : public VorlController {
public:
    static constexpr float JOYSTICK_SENSITIVITY = 12.5f;
    void Start() override;
    void Update() override;
    bool autoRunning() const { return _autoRunning; }
    void set_autoRunning(bool v) { _autoRunning = v; }
    engine::Vector3 previousMovement{0};

private:
    bool _autoRunning = false;
};

class VorlKeyboardController : public VorlController {
public:
    static constexpr float JOYSTICK_SENSITIVITY = 12.5f;
    void Start() override;
    void Update() override;
};

// Invokes its action while a collider is inside; nothing sets the action.
class AutoRunTrigger : public engine::MonoBehaviour {
public:
    std::function<void()> disableAutoRun;
    void OnTriggerEnter(engine::Collider*) override {
        if (disableAutoRun) disableAutoRun();
    }
    void OnTriggerStay(engine::Collider*) override {
        if (disableAutoRun) disableAutoRun();
    }
};

// Marks an on-screen control; no behaviour.
class CommonOnScreenControl : public engine::MonoBehaviour {};
