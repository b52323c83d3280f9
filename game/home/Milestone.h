/*
 * Declares a milestone whose status follows from its collected flag and the event's bonus points.
 * Its user calls Init, then UpdateForBonusPoints, and can listen for taps through
 * MilestoneClickOnEvent.
 */
#pragma once
// One milestone on the live event's counter: locked until the bonus points reach its
// requirement, then pulsing until tapped, then collected for good.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/home/MilestoneRewardData.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
namespace Quobix::UI {
class QixPulse;
}

namespace UI::Totalizer {

enum class MilestoneStatus { Locked = 0, Unlocked = 1, Collected = 2 };

class Milestone : public engine::MonoBehaviour {
public:
    using MilestoneEventHandler = engine::Event<Milestone*>;
    MilestoneEventHandler MilestoneClickOnEvent;

    engine::Ref<engine::Image> bigIcon;
    engine::Ref<engine::Image> smallIcon;
    engine::Ref<engine::Text> text;
    // One object per status, each optional.
    engine::Ref<engine::GameObject> locked, unlocked, collected;

    const std::string& MilestoneId() const { return _milestoneId; }
    bool Collected() const { return _collected; }
    int Requirement() const { return _requirement; }
    const MilestoneRewardData& Data() const { return _data; }
    // The result of the last UpdateForBonusPoints or DoCollect; a change in points doesn't show
    // here until the next update.
    MilestoneStatus Status() const { return _status; }
    // Null before Init, or when the object has no pulse component.
    Quobix::UI::QixPulse* Pulse() const;

    void Init(bool collected, int requirement, const std::string& milestoneId, const MilestoneRewardData& data,
              std::shared_ptr<engine::Sprite> sprite);
    // Changes the flag and status only; the objects on screen follow at the next
    // UpdateForBonusPoints.
    void DoCollect();
    // The milestone's button.
    void DidPressMe();
    void UpdateForBonusPoints();

private:
    void SetPulse(bool on);
    bool _collected = false;
    int _requirement = 0;
    std::string _milestoneId;
    MilestoneRewardData _data;
    MilestoneStatus _status = MilestoneStatus::Locked;
    engine::Ref<Quobix::UI::QixPulse> _pulse;
};

}  // namespace UI::Totalizer
