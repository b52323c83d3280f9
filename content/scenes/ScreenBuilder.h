#pragma once
// Short-hands for the interface of the home, boot and pile-up screens: objects placed by
// anchors, labels, boxes and buttons with press feedback.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Quobix::UI {
class QixCurrencyExplosion;
}
namespace engine {
class RectTransform;
}

namespace content::screens {

extern const engine::Color PANEL;
extern const engine::Color ACCENT;
extern const engine::Color GOLD;

std::string T(const std::string& key);
engine::RectTransform* RectOf(engine::GameObject* go);
engine::GameObject* Node(const std::string& name, engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 pos,
                         engine::Vector2 size);
engine::GameObject* Fill(const std::string& name, engine::Transform* parent);
engine::Text* Label(engine::GameObject* go, const std::string& text, int size, const engine::Color& color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Image* Box(engine::GameObject* go, const engine::Color& color, std::shared_ptr<engine::Sprite> sprite = nullptr);
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 pos, engine::Vector2 size, const std::string& text,
                           const engine::Color& color, std::function<void()> onClick);
// A screen-overlay canvas scaled to the portrait reference resolution.
engine::GameObject* ScreenCanvas(const std::string& name, int sortingOrder = 0, engine::Transform* parent = nullptr);
// Flying currency icons over all of `parent` (build it last so that they pass over the
// rest), at full opacity all the way, taking no taps.
Quobix::UI::QixCurrencyExplosion* CurrencyBurst(const std::string& name, engine::Transform* parent, float iconSize,
                                                float collectInterval);
// A sprite from the content folder, or a rounded rectangle when it cannot be read.
std::shared_ptr<engine::Sprite> ContentSprite(const std::string& path);

}  // namespace content::screens
