#pragma once
// A/B features: a component that applies its change when the player's cohort is its
// A/B group (state Testing) or always (state Validated).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

class AbstractFeature : public engine::MonoBehaviour {
public:
    enum class State { Testing = 0, Validated = 1 };
    State state = State::Testing;
    std::string ABGroup;

    // Applies the feature when the cohort reported by the kit equals ABGroup.
    void ApplyTesting();
    void ForceApplyTesting() { OnApplyTesting(); }
    virtual void OnApplyTesting() = 0;
};

// Switches the home play-bigger offer on.
class StartBigRVFeature : public AbstractFeature {
public:
    void OnApplyTesting() override;
};

class FeatureManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<FeatureManager> Instance;
    static inline bool debugMode = false;

    void Awake() override { Instance.Set(this); }
    void OnDestroy() override { Instance.Clear(this); }
    void Start() override;
};
