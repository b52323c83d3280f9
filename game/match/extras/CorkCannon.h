#pragma once
// A cannon that turns toward the user's vorl while it is in range and shoots a cork at it
// once per interval, never while the vorl is plugged.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

#include <optional>

class Vorl;

namespace Quobix::Extra {

class CorkCannon : public engine::MonoBehaviour {
public:
    static constexpr float DEFAULT_INTERVAL = 10.f;
    // A remote interval below this would fire every frame.
    static constexpr float MIN_INTERVAL = 1.f;
    static constexpr float RANGE = 30.f;

    float forceFactorXZ = 50.f;
    float forceFactorY = 60.f;
    engine::Ref<Vorl> playerVorl;
    engine::Prefab corkObject;
    float shotInterval = DEFAULT_INTERVAL;
    float lastShotTime = 0;

    void Init(Vorl* vorl, const engine::Prefab& cork);
    void Update() override;
    engine::GameObject* Shot(const engine::Vector3& playerVorlVector);
    int Shots() const { return _shots; }
    // The shooting interval of a remote value: the default when missing, at least MIN_INTERVAL.
    static float Interval(std::optional<float> remote);

private:
    int _shots = 0;
};

}  // namespace Quobix::Extra
