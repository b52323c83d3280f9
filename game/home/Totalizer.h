#pragma once
// The treasure event's progress counter on the home screen: a bar with the milestones of
// the configuration model's reward table spread along it at equal distances. Held bonus
// points (won on the prize wheel) fly into it and join the bonus points; a milestone that
// the points reach pulses, and a tap collects its experience or skin.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Singleton.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}
namespace Quobix::Config::Model {
class CMReward;
}
namespace Quobix::UI {
class QixCurrencyExplosion;
class QixSlider;
}  // namespace Quobix::UI

namespace UI::Totalizer {

class Milestone;

class Totalizer : public engine::MonoBehaviour {
public:
    using RewardTable = std::vector<std::shared_ptr<Quobix::Config::Model::CMReward>>;

    // The counter of the current home screen.
    static inline engine::Singleton<Totalizer> Instance;

    engine::Tween _displayTween;
    engine::Ref<engine::RectTransform> expTarget;
    engine::Ref<Quobix::UI::QixSlider> sliderFill;
    engine::Ref<engine::Transform> milestoneContainer;
    engine::Prefab basicMilestoneTemplate, fancyMilestoneTemplate;
    engine::Ref<Quobix::UI::QixCurrencyExplosion> currencyExplosion;
    engine::Ref<engine::RectTransform> currencyExplosionFromTransform, currencyExplosionToTransform;
    std::vector<engine::Ref<Milestone>> milestones;
    std::vector<int> sections;
    float normalizedSectionLength = 0;

    static constexpr float SHOWN_X = -7;
    static constexpr float HIDDEN_X = -400;
    static constexpr int MAX_ICONS = 20;

    void Awake() override;
    void OnDestroy() override;

    // Builds the milestones from the model's reward table, then takes in the held points.
    void Init();
    // Rows in table order.
    void BuildTotalizer(const RewardTable& rows);
    void ProcessHeldBonusPoints();
    float GetNormalizedFillAmount(int bonusPoints) const;
    void SetProgress(float target, bool animate);
    void SetProgress();
    void MilestoneOnMilestoneClickOnEvent(Milestone* milestone);
    void Collect(Milestone* milestone);
    void DisplayWithAnimation(bool state);

    // Fills the counter's late link.
    static void Link();

private:
    engine::Routine DoBonusPoints(int points);
};

}  // namespace UI::Totalizer
