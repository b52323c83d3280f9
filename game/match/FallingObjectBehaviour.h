#pragma once
// The per-mode part of a swallowable object: records which vorl's shaft it fell into
// and reports its capture to the match manager once, then takes the object out of play.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class Rigidbody;
}
class BaseGameManager;
class FallingObject;

class FallingObjectBehaviour : public engine::MonoBehaviour {
public:
    static constexpr const char* BOTTOM_TAG = "PipeBottom";
    static constexpr const char* DESTROY_TAG = "PipeDestroy";

    // Creation step: caches the transform and the object's FallingObject.
    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Out of play without a swallow (fall-back floor, lost bot target): reports the capture
    // with the current vorl id, then removes the object at once.
    virtual void ForceDisableObject() = 0;
    // The swallow has completed: reports the capture once and removes the object 3 s later.
    virtual void DisableObject() = 0;
    // The object has passed the shaft's bottom: the swallow is credited in this step.
    void OnShaftBottom(int vorlId);

    void SetGameManager(BaseGameManager* manager);
    void SetFallingObject(FallingObject* fo);
    FallingObject* GetFallingObject() const;
    bool IsDestroyed() const { return _isDestroyed; }
    int VorlId() const { return _vorlId; }
    // The swallow trigger of this vorl has let the object fall into its shaft.
    void MarkFallingInto(int vorlId);
    int FallingInto() const { return _fallingInto; }
    bool IsValidTarget(int level) const;
    engine::Transform* GetTargetTransform() const { return _cachedTransform.get(); }

protected:
    static constexpr float DELAY_TO_DESTROY = 3.f;
    void DoDisableObject();
    void DoForceDisableObject();
    virtual void DestroyObject() = 0;
    // Reports the capture; `atBottom` when the shaft's bottom was just entered.
    void ReportCapture(bool atBottom);

    engine::Ref<BaseGameManager> _gameManager;
    engine::Ref<FallingObject> _fallingObject;
    int _vorlId = -1;
    // The vorl whose shaft the object was let into, -1 before; credited when the object
    // leaves play without passing that shaft's bottom.
    int _fallingInto = -1;
    // The vorl whose trigger under the shaft's bottom holds the object, -1 when none.
    int _underBottomOf = -1;
    engine::Ref<engine::Transform> _cachedTransform;
    bool _isDestroyed = false;

private:
    bool _creditAtBottom = false;
};

// Pooled objects: deactivated, and clean again when the pool hands them out.
class DeactivableFallingObject : public FallingObjectBehaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void ForceDisableObject() override { DoForceDisableObject(); }
    void DisableObject() override { DoDisableObject(); }

protected:
    void DestroyObject() override;

private:
    engine::Ref<engine::Rigidbody> _rigid;
};

// Timed match and speed run: the object is gone for good.
class DestroyableFallingObject : public FallingObjectBehaviour {
public:
    void ForceDisableObject() override { DoForceDisableObject(); }
    void DisableObject() override { DoDisableObject(); }

protected:
    void DestroyObject() override;
};

// Battle royale: the object stands again at its place on the map 30 s later.
class RespawnableFallingObject : public FallingObjectBehaviour {
public:
    static constexpr float DELAY_TO_RESPAWN = 30.f;
    void Start() override;
    void ForceDisableObject() override { DoForceDisableObject(); }
    void DisableObject() override { DoDisableObject(); }
    void Respawn();

protected:
    void DestroyObject() override;

private:
    engine::Vector3 _savedPosition{0};
    engine::Quaternion _savedRotation{1, 0, 0, 0};
};

// On event chests: the chest's effect stays in place and plays once when eaten.
class EventFallingObject : public engine::MonoBehaviour {
public:
    void Init();
    void HaveBeenEaten();
    engine::Ref<engine::GameObject> DefaultParticleSystem;
};
