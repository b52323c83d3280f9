#pragma once
// The base of every achievement: a counter objective that unlocks a skin once reached.
// It listens to its keys on the achievement manager while enabled; each change of one of
// them checks it. Validation is stored under "<id>_v" (the UTC date) and a best score
// under "<id>_b". The id is the class name, the objective and the skin id run together:
// stored keys rely on that form.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/home/AchievementKeys.h"

class Achievement : public engine::MonoBehaviour {
public:
    static constexpr const char* KEY_ACHIEVEMENT_VALIDATED = "{0}_v";
    static constexpr const char* KEY_ACHIEVEMENT_BEST = "{0}_b";

    // Authored.
    int unlockableSkinId = 0;
    std::string description;  // a "TXT_*" key or the text; "{X}" stands for the objective
    int objective = 0;
    bool hasProgression = false;
    bool hasBestScore = false;
    std::vector<AchievementKeys> keysToUse;

    // Creation: an achievement authored on the rank becomes one on the games played; the id.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual int GetCurrentState();
    virtual int GetRealCurrentState();
    virtual int GetObjective();
    virtual std::string GetDescription();
    virtual int GetBest();
    virtual bool IsValid();
    virtual void OnValidation();

    bool IsValidated() const { return _isValidated; }
    void Validate();
    // Run on every change of a key it listens to.
    void CheckValidation();

    const std::string& AchievementId() const { return _achievementId; }
    // "<id>_v" and "<id>_b", made with the id.
    const std::string& ValidatedKey() const { return _validatedKey; }
    const std::string& BestKey() const { return _bestKey; }

protected:
    // The class's name, the first part of the id.
    virtual const char* ClassName() const { return "Achievement"; }

private:
    bool SkinUnlocked() const;

    std::string _achievementId;
    std::string _validatedKey;
    std::string _bestKey;
    int _bestScore = 0;
    bool _isValidated = false;
};
