#pragma once
// The "N seconds left" alert that pops in and goes after 3 s.
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

class UIRemainingTime : public engine::MonoBehaviour {
public:
    static constexpr int JAPANESE_FONT_SIZE = 55;
    static constexpr float SHOW_SECONDS = 3.f;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> remainingTimeText;

    void Awake() override;
    void ShowRemainingTime(int seconds);
    void Hide();

private:
    engine::Tween _hideCall;
};
