#pragma once
// Scrolls a raw image's texture and shrinks it with a fill amount while keeping the
// texture's proportions (the frenzy bar).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class RawImage;
}

class UIRawImageTextureOffsetAnim : public engine::MonoBehaviour {
public:
    engine::Vector2 uvAnimationRate{1, 0};
    engine::Vector2 whRatio{1, 1};
    float fillAmount = 1;

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::RawImage> _rawImage;
};
