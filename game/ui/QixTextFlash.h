#pragma once
// Makes a label pulse by fading it in and out for ever, a fixed step per frame.
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace Quobix::UI {

class QixTextFlash : public engine::MonoBehaviour {
public:
    float alphaChangePerFrame = 0.01f;
    float startAlpha = 0;
    bool startFadingIn = true;
    engine::Ref<engine::Text> text;
    bool fadeIn = true;
    float textAlpha = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace Quobix::UI
