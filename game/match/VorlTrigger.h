#pragma once
// The swallow trigger, the core (kill) trigger and the leader's crown of a vorl.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class FallingObjectBehaviour;
class Vorl;

// Lets small enough city objects drop into the vorl's shaft. Sits two levels below the
// vorl's object.
class VorlTrigger : public engine::MonoBehaviour {
public:
    struct EditorReferences {
        std::string targetTag = "FallingObject";
        std::string layerOnEnter = "InVorl1";
        std::string layerOnExit = "OnGround";
    };
    EditorReferences references;
    std::function<void()> disableAutoRun;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override { TrySwallow(other); }
    void OnTriggerStay(engine::Collider* other) override { TrySwallow(other); }
    void OnTriggerExit(engine::Collider* other) override;
    void FixedUpdate() override;

    void SetMinimumSize(int size) { _currentSize = size; }
    int CurrentSize() const { return _currentSize; }
    void SetLayerOnEnter(const std::string& layerName);
    void SetLayerOnEnterIndex(int layer) { _layerOnEnter = layer; }
    int LayerOnEnter() const { return _layerOnEnter; }
    int LayerOnExit() const { return _layerOnExit; }
    bool IsVorlCorked() const;

private:
    void TrySwallow(engine::Collider* other);
    Vorl* ParentVorl();

    int _layerOnEnter = -1;
    int _layerOnExit = -1;
    int _currentSize = 0;
    engine::Ref<Vorl> _parentVorl;
    // Objects let go half through the ground while falling into this shaft: credited in the
    // step they sink below it, given up if they come back above it.
    std::vector<engine::Ref<FallingObjectBehaviour>> _sinking;
};

// Reports that this vorl has swallowed a smaller one lying entirely inside it.
class VorlCore : public engine::MonoBehaviour {
public:
    static constexpr const char* CORE_TAG = "PipeCore";
    void OnTriggerStay(engine::Collider* other) override;
};

// Turns the leader's crown and sizes it with the vorl.
class VorlCrown : public engine::MonoBehaviour {
public:
    struct EditorReferences {
        float rotationSpeed = 90.f;
        engine::Ref<engine::Transform> crownTransform;
    };
    EditorReferences references;

    void Update() override;
    void SetSize(float ratio);
};
