/*
 * Moves a raw image's UV rectangle each frame and sets both its size and the object's x scale from
 * fillAmount, which other code is expected to change.
 */
#include "game/match/UIRawImageTextureOffsetAnim.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;

void UIRawImageTextureOffsetAnim::Awake() { _rawImage = GetComponent<RawImage>(); }

void UIRawImageTextureOffsetAnim::Update() {
    RawImage* image = _rawImage.get();
    if (!image) return;
    const float dt = Time::deltaTime();
    Rect uv = image->uvRect();
    uv.x += uvAnimationRate.x * dt;
    uv.y += uvAnimationRate.y * dt;
    Vector3 scale = transform()->localScale();
    // At fillAmount 0.5 and whRatio.x 1, half the texture covers half the width, so nothing is
    // squashed. The lower bound keeps the rectangle from collapsing at zero fill.
    uv.width = Mathf::Clamp(fillAmount * whRatio.x, 0.0001f, 1.f);
    uv.height = Mathf::Clamp(whRatio.y * scale.y, 0.0001f, 1.f);
    image->set_uvRect(uv);
    scale.x = fillAmount;
    transform()->set_localScale(scale);
}
