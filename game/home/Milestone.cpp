/*
 * Keeps one milestone's state and shows it. Init stores the data but does not compute the status;
 * UpdateForBonusPoints does, and must run afterwards and again whenever the points or the
 * collected flag change. A tap collects nothing by itself: it raises an event carrying this
 * milestone, and DoCollect is a separate call.
 */
#include "game/home/Milestone.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/home/EventManager.h"
#include "game/ui/QixPulse.h"

using namespace engine;

namespace UI::Totalizer {

void Milestone::Init(bool collectedState, int requirement, const std::string& milestoneId,
                     const MilestoneRewardData& data, std::shared_ptr<Sprite> sprite) {
    // Fetched first, because SetPulse does nothing until this is set.
    _pulse = GetComponent<Quobix::UI::QixPulse>();
    SetPulse(false);
    if (bigIcon) {
        bigIcon->set_sprite(sprite);
        // Without a sprite the image is disabled rather than left on with nothing to draw.
        bigIcon->set_enabled(static_cast<bool>(sprite));
        bigIcon->transform()->set_localScale(Vector3(data.Type == MilestoneRewardData::SKIN ? 2.f : 1.f));
    }
    _collected = collectedState;
    _milestoneId = milestoneId;
    _requirement = requirement;
    _data = data;
    if (text) text->set_text(std::to_string(requirement));
}

Quobix::UI::QixPulse* Milestone::Pulse() const { return _pulse.get(); }

void Milestone::DoCollect() {
    _collected = true;
    _status = MilestoneStatus::Collected;
}

void Milestone::DidPressMe() {
    Log::Info("<color=yellow>[Milestone:DidPressMe] </color>");
    if (!MilestoneClickOnEvent.empty()) MilestoneClickOnEvent.Invoke(this);
}

void Milestone::SetPulse(bool on) {
    if (!_pulse) return;
    _pulse->set_enabled(on);
    // Turning the pulse off also ends the coroutines it has running.
    if (!on) _pulse->StopAllCoroutines();
}

void Milestone::UpdateForBonusPoints() {
    const int points = Quobix::Events::EventManager::BonusPoints();
    // Reaching the requirement exactly is enough: with 100 required, 99 points is locked and 100
    // is not.
    if (points < _requirement) _status = MilestoneStatus::Locked;
    else _status = _collected ? MilestoneStatus::Collected : MilestoneStatus::Unlocked;
    // All three are hidden first, so at most the one for the new status ends up active.
    for (const auto& go : {locked, unlocked, collected})
        if (go) go->SetActive(false);
    switch (_status) {
        case MilestoneStatus::Collected:
            if (collected) collected->SetActive(true);
            if (smallIcon) smallIcon->gameObject()->SetActive(false);
            if (text) text->gameObject()->SetActive(false);
            SetPulse(false);
            break;
        case MilestoneStatus::Unlocked:
            if (unlocked) unlocked->SetActive(true);
            SetPulse(true);
            break;
        case MilestoneStatus::Locked:
            if (locked) locked->SetActive(true);
            SetPulse(false);
            break;
    }
}

}  // namespace UI::Totalizer
