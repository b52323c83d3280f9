#pragma once
// The game's one kind of achievement: a counter compared with the objective, unlocking the
// skin through the catalogue when it is reached.
#include "game/home/Achievement.h"

class GenericVorlAchievement : public Achievement {
public:
    // Authored: the counter compared with the objective.
    AchievementKeys CurrentStateKey = AchievementKeys::Example;

    void Awake() override;
    int GetRealCurrentState() override;
    std::string GetDescription() override;
    void OnValidation() override;

    // The objective as the descriptions show it ("# ###": 1000 gives "1 000", 25 gives " 25").
    static std::string FormatObjective(int objective);

protected:
    const char* ClassName() const override { return "GenericVorlAchievement"; }
};
