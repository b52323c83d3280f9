#pragma once
// The match loading screen: map picture, loading bar, a tip and the mode's description.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
class Sprite;
}  // namespace engine

class UILoading : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> loadingObject;
    engine::Ref<engine::Image> loadingBackgroundImage;
    engine::Ref<engine::Image> loadingBarImage;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> tipsText;
    engine::Ref<engine::Text> modeTitleText;
    engine::Ref<engine::Text> modeDescriptionText;
    engine::Ref<engine::Image> eventImage;

    void Awake() override;
    void Show();
    void Hide();
    void SetModeDescription(const std::string& modeTitle, const std::string& modeDescription);
    void SetTips(const std::string& tips);
    void SetLoadingImage(const std::shared_ptr<engine::Sprite>& sprite);
    void UpdateLoading(float percent);
    // "{loading word}... {percent}%" with the percent rounded to an integer.
    static std::string LoadingText(const std::string& loadingWord, float percent);
};
