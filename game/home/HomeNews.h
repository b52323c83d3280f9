#pragma once
// The slide of the news button on the home screen (the button itself is the news feed's).
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

class HomeNews : public engine::MonoBehaviour {
public:
    static constexpr float IN_X = 110, OUT_X = 250;
    engine::Ref<engine::RectTransform> buttonTransfrom;

    void Show();
    void Hide();
    void DisplayWithAnimation(bool state);

private:
    engine::Tween _displayTween;
};
