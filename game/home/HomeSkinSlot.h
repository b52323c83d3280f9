#pragma once
// One card of the skin carousel: the skin's icon (greyed while locked) and, outside the
// currency variant, the achievement that unlocks it, unfolding under the centred card.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/foundation/Links.h"
#include "game/ui/SnapScrollView.h"

namespace engine {
class Canvas;
class Image;
class Text;
}  // namespace engine
struct SkinParameters;

class HomeSkinSlot : public Quobix::UI::SnapScrollViewElement {
public:
    static constexpr float UNZOOMED_SCALE = 0.75f;
    engine::Ref<engine::Image> skinImage;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::GameObject> selectedObject;
    engine::Ref<engine::GameObject> achievementObject;
    engine::Ref<engine::Text> infoUnlockText;
    engine::Ref<engine::GameObject> progressionObject;
    engine::Ref<engine::Image> progressionBarImage;
    engine::Ref<engine::Text> progressionText;
    engine::Ref<engine::GameObject> bestObject;
    engine::Ref<engine::Text> bestText;

    void SetParameters(const SkinParameters* parameters);
    void SetUnlocked(bool state);
    void SetSelected(bool state);
    void SetAchievement(const Links::SkinAchievement& achievement);
    // A locked skin paid by a live-event milestone: the milestone's label under the card.
    void SetMilestoneLabel(const std::string& label);
    void SetZoom(bool state);

    const SkinParameters* CurrentParameters() const { return _currentParameters; }
    bool HasPanel() const { return _achievement.has_value() || _hasLabel; }

private:
    const SkinParameters* _currentParameters = nullptr;
    std::optional<Links::SkinAchievement> _achievement;
    bool _hasLabel = false;
    engine::Tween _achievementPopupTween;
};
