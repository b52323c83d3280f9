/*
 * Sets up a wheel slice's picture and label and plays their beat, whose tweens are killed before a
 * new beat and on destruction so that they neither pile up on a transform nor outlive it.
 */
#include "game/home/WheelSlice.h"

#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace Quobix::Wheel {

void WheelSlice::Init(bool collect, bool showPopup, uint32_t amount, std::shared_ptr<Sprite> sprite,
                      std::shared_ptr<Sprite> explosionSprite, const std::string& textContent) {
    _showPopup = showPopup;
    _collect = collect;
    _amount = amount;
    _explosionSprite = std::move(explosionSprite);
    if (image) {
        // A slice without a sprite hides its picture. The scale is reset because a beat cut short
        // can leave it between 1 and 1.25.
        image->gameObject()->SetActive(static_cast<bool>(sprite));
        image->transform()->set_localScale(Vector3(1));
    }
    if (text) {
        text->gameObject()->SetActive(!textContent.empty());
        text->transform()->set_localScale(Vector3(1));
    }
    if (sprite && image) image->set_sprite(sprite);
    if (!textContent.empty() && text) text->set_text(textContent);
}

void WheelSlice::StopTweens() {
    if (image) Tweens::Kill(image->transform());
    if (text) Tweens::Kill(text->transform());
}

void WheelSlice::Highlight() {
    StopTweens();
    for (Transform* t : {image ? image->transform() : nullptr, text ? text->transform() : nullptr}) {
        // Parts that Init switched off are skipped. Two loops of 0.5 s make one beat last a
        // second.
        if (!t || !t->gameObject()->activeSelf()) continue;
        // The wheel's presentation runs on real time, so it also plays while the game is paused.
        TweenLocalScale(t, 1.25f, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo).SetUpdate(true);
    }
}

void WheelSlice::OnDestroy() { StopTweens(); }

}  // namespace Quobix::Wheel
