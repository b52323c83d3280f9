/*
 * Keeps the widgets of the play area and the mode they currently describe. The two button
 * callbacks hold no match logic and pass the request on to the home manager.
 */
#pragma once
// The home's play button with its rewarded play-bigger button and the mode's best score.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class GameModeParameters;

class HomePlay : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> playButton;
    engine::Ref<engine::GameObject> startBiggerButton;
    engine::Ref<engine::Text> playText;
    engine::Ref<engine::Text> bestScoreText;

    void Start() override;
    void SetGameMode(std::shared_ptr<const GameModeParameters> mode);
    void UpdateBestScore();
    void CenterPlayButton();
    void CALLBACK_BUTTON_Play();
    void CALLBACK_BUTTON_PlayBigger();
    const std::shared_ptr<const GameModeParameters>& Mode() const { return _mode; }

private:
    engine::Routine CheckRVCoroutine();
    static bool StartBiggerOn();
    // Null until a mode is set; UpdateBestScore does nothing while it is.
    std::shared_ptr<const GameModeParameters> _mode;
};
