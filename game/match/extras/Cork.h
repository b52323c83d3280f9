#pragma once
// A cork shot by a cannon: it flies for 2.5 s; dropped into a vorl's opening it plugs
// that vorl (which then swallows nothing) until the vorl shakes it loose by steering,
// or 4 s have passed, and then it is swallowed.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/match/FallingObject.h"

class Vorl;

namespace Quobix::Extra {

enum class CorkState : int { Fired = 0, Corked = 1, Complete = 2 };

class Cork : public engine::MonoBehaviour, public IFallingStateListener {
public:
    static constexpr float FLIGHT_SECONDS = 2.5f;
    static constexpr float PLUG_SECONDS = 4.f;
    static constexpr float SHAKE_SECONDS = 0.1f;

    engine::Ref<FallingObject> fallingObject;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<Vorl> playerVorl;
    float initTime = 0;
    float corkedInitTime = 0;
    CorkState state = CorkState::Fired;
    engine::Vector3 lastPlayerVorlForwardedPosition{0};
    // Scene settings without effect.
    engine::Ref<engine::GameObject> internalObject;
    int shakeCounter = 0;

    void Init(Vorl* vorl);
    void SwitchState(CorkState s) { state = s; }
    void OnFallingStateChanged(bool falling) override;
    void Update() override;
    void OnDisable() override;
    // The vorl it plugs, while it does.
    Vorl* Plugged() const;

private:
    Vorl* VorlTakingIt() const;
    void Unplug();
    void Remove();
};

}  // namespace Quobix::Extra
