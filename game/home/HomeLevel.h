#pragma once
// The rank widget of the home screen: rank icon, experience bar with its text, the "+N"
// of experience just earned, and the rank-up popup that turns the old medal into the new.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/foundation/RankManager.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class HomeLevel : public engine::MonoBehaviour {
public:
    using RankParameters = RankManager::RankParameters;
    static constexpr float IN_X = 10, OUT_X = -200;
    static constexpr float FADE_ALPHA = 100.f / 255.f;

    engine::Ref<engine::RectTransform> barTransfrom;
    engine::Ref<engine::Image> rankImage;
    engine::Ref<engine::Image> xpBarImage;
    engine::Ref<engine::Text> xpText;
    engine::Ref<engine::Text> additionalPointsText;
    engine::Ref<engine::GameObject> rankUpObject;
    engine::Ref<engine::Transform> rankUpPopup;
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Image> rankUpMedal, rankUpNextMedal;
    engine::Ref<engine::Button> rankUpButton;

    void DisplayWithAnimation(bool state);
    void SetReward(int xp);
    void SetRank(int xp, const RankParameters& parameters);
    void SetRankMax(const RankParameters& parameters);
    void UpdateRank(int xp, const RankParameters& parameters);
    void LevelUpRank(const RankParameters& parameters, const RankParameters& nextParameters);
    void LevelUpMaxRank(const RankParameters& parameters, const RankParameters& nextParameters);
    void ShowRankUpPopup(const RankParameters& rankParameters, const RankParameters& nextParameters);
    void CALLBACK_BUTTON_CloseRankUpPopup();

    // Experience over requirement; a requirement of 0 or less gives a full bar.
    static float Fill(int xp, int xpRequired);

private:
    void PointsTextEntry();
    void PointsTextExit();
    void TweenFillTo(float end, float duration, int xpRequired, std::function<void()> done);
    void ShowBar(const RankParameters& p);
    engine::Tween _displayTween;
};
