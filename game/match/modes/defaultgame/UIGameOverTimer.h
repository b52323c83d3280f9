#pragma once
// The timed match's leaderboard: scores, stars, the continue buttons and the event-mode
// button.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Button;
}  // namespace engine
class Vorl;

namespace vorl::defaultgame {

class UIGameOverTimer : public engine::MonoBehaviour {
public:
    struct GameOverRank {
        engine::Ref<engine::CanvasGroup> canvasGroup;
        engine::Ref<engine::Text> scoreText;
        engine::Ref<engine::Text> pseudoText;
        engine::Ref<engine::Text> starText;
        engine::Ref<engine::GameObject> localPlayerBackground;
        engine::Ref<engine::GameObject> starIcon;
    };

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> background;
    std::vector<GameOverRank> ranks;
    engine::Ref<engine::CanvasGroup> continueGroup;
    engine::Ref<engine::GameObject> continueNormalObject;
    engine::Ref<engine::GameObject> continueRVObject;
    engine::Ref<engine::Text> doubleRewardButtonText;
    engine::Ref<engine::CanvasGroup> eventGroup;

    void Show(bool eaten);
    void SetLeaderboard(const std::vector<Vorl*>& vorls);
};

// Counts and reports the user's opt-in to an event match from the game-over screen.
class UIEventGameModeButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> button;
    void OnClick();
};

}  // namespace vorl::defaultgame
