#pragma once
// Short-hands for building interface objects in scene builders and tests.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::UI {

// A new object with a RectTransform under `parent`.
RectTransform* CreateRect(const std::string& name, Transform* parent, const Vector2& size = {100, 100});
// A screen-overlay canvas scaled to a reference resolution (portrait 540 x 960 by default).
Canvas* CreateCanvas(const std::string& name, const Vector2& referenceResolution = {540, 960},
                     float matchWidthOrHeight = 0.5f);
Image* CreateImage(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite = nullptr,
                   const Color& color = Color::white(), const Vector2& size = {100, 100});
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize = 28,
                 const Color& color = Color::white(), const Vector2& size = {300, 60});
// A button with a rounded background and a centred label child named "Text".
Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                     const Vector2& size = {240, 80}, const Color& color = {0.2f, 0.6f, 1.f, 1.f});

}  // namespace engine::UI
