#pragma once
// The speed run's result screen: a bar fills up to the final progress and lights the
// star tiers it passes, each with a colour tween and a pulse.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class Text;
class Image;
}  // namespace engine

namespace vorl::speedrungame {

class UIGameOverSpeedRun : public engine::MonoBehaviour {
public:
    static constexpr int TIERS = 8;

    void SetColor(const engine::Color& color);
    void SetScore(float score) { _score = score; }
    float Score() const { return _score; }
    void Show();
    void SetSelectedRewardSpeedRun(int index);
    // The pulse's top scale of a tier.
    static float PulseScale(int index) { return 1.f + 0.1f * static_cast<float>(index + 1); }
    // Tiers whose threshold lies in [from, to), lowest first.
    static std::vector<int> TiersPassed(float from, float to);
    // Tiers highlighted so far, in order (tests and reports).
    const std::vector<int>& Highlighted() const { return _highlighted; }

    engine::Ref<engine::CanvasGroup> background;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> progressionImage;
    engine::Ref<engine::Text> progressionText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> rewardImage;
    std::vector<engine::Ref<engine::Transform>> scaleObjects;  // lowest tier first
    engine::Ref<engine::CanvasGroup> continueGroup;
    engine::Ref<engine::GameObject> continueNormalObject;
    engine::Ref<engine::GameObject> continueRVObject;
    engine::Ref<engine::CanvasGroup> eventGroup;

private:
    float _score = 0;
    engine::Color _color = engine::Color::white();
    float _shown = 0;  // the progress value shown so far
    std::vector<int> _highlighted;
};

}  // namespace vorl::speedrungame
