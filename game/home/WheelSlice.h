#pragma once
// One slice of the prize wheel: its picture, its amount label and how a win on it is
// presented (collected into the collect button, shown in the result panel, or flown).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Quobix::Wheel {

class WheelSlice : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;

    bool Collect() const { return _collect; }
    bool ShowPopup() const { return _showPopup; }
    uint32_t Amount() const { return _amount; }
    const std::shared_ptr<engine::Sprite>& ExplosionSprite() const { return _explosionSprite; }
    engine::Image* Image() const { return image.get(); }
    engine::Text* Text() const { return text.get(); }

    void Init(bool collect, bool showPopup, uint32_t amount, std::shared_ptr<engine::Sprite> sprite,
              std::shared_ptr<engine::Sprite> explosionSprite, const std::string& textContent);
    // Beats the picture and the label once (up to 1.25 and back).
    void Highlight();
    void OnDestroy() override;

private:
    void StopTweens();
    bool _collect = false;
    bool _showPopup = false;
    uint32_t _amount = 0;
    std::shared_ptr<engine::Sprite> _explosionSprite;
};

}  // namespace Quobix::Wheel
