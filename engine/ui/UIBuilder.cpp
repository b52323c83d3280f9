/*
 * Builds common interface objects in layers: CreateImage and CreateText each start from CreateRect
 * and add one component to its object, and CreateButton combines an image, a Button and a text
 * child. The pointer returned is the main component, and callers reach the object itself through
 * it.
 */
#include "engine/ui/UIBuilder.h"

#include "engine/core/GameObject.h"

namespace engine::UI {

RectTransform* CreateRect(const std::string& name, Transform* parent, const Vector2& size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta(size);
    return rt;
}

Canvas* CreateCanvas(const std::string& name, const Vector2& referenceResolution, float match) {
    auto* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = referenceResolution;
    scaler->matchWidthOrHeight = match;
    // The scaler's fields are filled in before RefreshRoot runs, so the refresh can already see
    // the reference resolution and match.
    auto* canvas = go->AddComponent<Canvas>();
    canvas->RefreshRoot();
    return canvas;
}

Image* CreateImage(const std::string& name, Transform* parent, std::shared_ptr<Sprite> sprite, const Color& color,
                   const Vector2& size) {
    auto* rt = CreateRect(name, parent, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->set_sprite(std::move(sprite));
    img->set_color(color);
    return img;
}

Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize, const Color& color,
                 const Vector2& size) {
    auto* rt = CreateRect(name, parent, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->set_text(text);
    t->set_fontSize(fontSize);
    t->set_color(color);
    t->raycastTarget = false;
    return t;
}

Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, const Vector2& size,
                     const Color& color) {
    Image* bg = CreateImage(name, parent, Sprite::RoundedRect(64, 20), color, size);
    // Sliced drawing keeps the rounded corners from being stretched when the button is not square,
    // as with the default 240 x 80.
    bg->set_type(Image::Type::Sliced);
    auto* button = bg->gameObject()->AddComponent<Button>();
    button->targetGraphic = bg;
    Text* t = CreateText("Text", bg->transform(), label, 30, Color::white(), size);
    t->rectTransform()->Stretch();
    // A Text starts as UpperLeft, so centring has to be asked for.
    t->set_alignment(TextAnchor::MiddleCenter);
    return button;
}

}  // namespace engine::UI
