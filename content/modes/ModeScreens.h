#pragma once
// Scene parts the mode scenes share: interface nodes, the camera rig, the loading screen,
// the countdown, the floating texts, the joystick, the half-time and extra-time panels
// and the black screen.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
class RectTransform;
}  // namespace engine
class BaseUIManager;
class ExtraTimeUI;
class UILoading;
class UICountdown;
class UIFloatingText;
class UIIndicatorManager;
class UIRealTimeRankingElement;
class UIRemainingTime;
class UITimer;
class UITutorial;

namespace content::modes {

inline const engine::Color PANEL{0.08f, 0.09f, 0.14f, 0.85f};
inline const engine::Color ACCENT{1.f, 0.62f, 0.1f, 1.f};

std::string T(const char* key);
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 pos, engine::Vector2 size,
                         engine::Vector2 pivot = {0.5f, 0.5f});
engine::GameObject* Fill(const std::string& name, engine::Transform* parent);
engine::Text* Label(engine::GameObject* go, const std::string& text, int size, const engine::Color& color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Image* Box(engine::GameObject* go, const engine::Color& color, std::shared_ptr<engine::Sprite> sprite = nullptr);
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                           const std::string& text, const engine::Color& color, std::function<void()> onClick);

// Camera with its grey-scale view and follow, light, see-through manager, skins and achievements.
void BuildCameraRig();
// A screen-space canvas at the match's reference size.
engine::Transform* BuildCanvas();
UILoading* BuildLoading(engine::Transform* canvas);
UICountdown* BuildCountdown(engine::Transform* canvas);
UIFloatingText* BuildFloatingText(engine::Transform* parent);
// The off-screen indicators; their names keep off the widgets in `keepClear`.
UIIndicatorManager* BuildIndicators(engine::Transform* parent, std::initializer_list<engine::GameObject*> keepClear = {});
UIRealTimeRankingElement* RankingLine(const std::string& name, engine::Transform* parent, float y);
// The joystick under everything else of the in-match interface.
engine::GameObject* BuildJoystick(engine::Transform* parent);
// The half-time panel with its count label; kept in `ui->HalfTime`.
engine::GameObject* BuildHalfTime(BaseUIManager* ui, engine::Transform* canvas, engine::Text** countText);
// The extra-time offer, bound to `ui->extraTimeUI`, and the offer limiter of the scene.
ExtraTimeUI* BuildExtraTime(BaseUIManager* ui, engine::Transform* canvas);
void BuildBlackScreen(BaseUIManager* ui, engine::Transform* canvas);

// The match clock at the top of the screen.
UITimer* BuildTimer(engine::Transform* parent);
// The "how to steer" hint under the centre.
UITutorial* BuildTutorial(engine::Transform* parent);
// The remaining-time alert and the big count of the last seconds.
void BuildRemainingTimeAlerts(engine::Transform* parent, UIRemainingTime** alert, UITimer** finalAlert);

// The result screen's buttons: continue (plain, or with a rewarded video and a "no thanks"
// under it) and the event offer, each group at its own height; `onContinue` answers both
// continue and no thanks.
struct EndButtons {
    engine::CanvasGroup* continueGroup = nullptr;
    engine::GameObject* continueNormal = nullptr;
    engine::Button* continueRewarded = nullptr;
    engine::CanvasGroup* eventGroup = nullptr;
    engine::Button* eventButton = nullptr;
};
EndButtons BuildEndButtons(BaseUIManager* ui, engine::Transform* root, float continueY, float eventY,
                           std::function<void()> onContinue);
// The same whose continue and no thanks go home.
EndButtons BuildEndButtons(BaseUIManager* ui, engine::Transform* root, float continueY, float eventY);
// The stars won: a star icon and its count to its right.
struct RewardStars {
    engine::GameObject* icon = nullptr;
    engine::Text* count = nullptr;
};
RewardStars BuildRewardStars(engine::Transform* root, const std::string& countName, engine::Vector2 icon,
                             engine::Vector2 count, engine::Vector2 countSize, const std::string& text);
// Hands a result screen its stars and end buttons.
template <class Screen>
void BindResultBlocks(Screen* over, const RewardStars& stars, const EndButtons& buttons) {
    over->rewardImage = stars.icon;
    over->rewardText = stars.count;
    over->continueGroup = buttons.continueGroup;
    over->continueNormalObject = buttons.continueNormal;
    over->continueRVObject = buttons.continueRewarded->gameObject();
    over->eventGroup = buttons.eventGroup;
}

}  // namespace content::modes
