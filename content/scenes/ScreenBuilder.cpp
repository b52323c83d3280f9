/*
 * Helpers that assemble UI screens from code. ScreenCanvas makes the root, Node places an object
 * under a parent, and Label or Box then puts a graphic on it; MakeButton combines all of these
 * below the root. Parents must exist first, and the created part is returned so that the caller
 * can adjust or store it.
 */
#include "content/scenes/ScreenBuilder.h"

#include "content/BuildList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/LocalizationManager.h"
#include "engine/tween/AnimationCurve.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "game/ui/QixPressable.h"

using namespace engine;

namespace content::screens {

const Color PANEL{0.08f, 0.09f, 0.14f, 0.92f};
const Color ACCENT{1.f, 0.62f, 0.1f, 1.f};
const Color GOLD{1.f, 0.84f, 0.2f, 1};

// Looked up once, at the time of the call: a label built from the result keeps its text if the
// language changes later.
std::string T(const std::string& key) { return LocalizationManager::GetTranslation(key); }

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

Quobix::UI::QixCurrencyExplosion* CurrencyBurst(const std::string& name, Transform* parent, float iconSize,
                                                float collectInterval) {
    auto* burst = Fill(name, parent)->AddComponent<Quobix::UI::QixCurrencyExplosion>();
    // The burst stretches over its whole parent, so it must not catch the taps meant for what lies
    // under it.
    burst->raycastTarget = false;
    burst->size = iconSize;
    burst->alphaCurve = AnimationCurve::Constant(0, 1, 1);
    burst->collectInterval = collectInterval;
    return burst;
}

// Both anchors sit on one point, so the size stays fixed and pos runs from that point to the
// centre. With anchor {1, 1}, pos {-50, -50} and size {60, 60}, the object spans 20 to 80 units in
// from the top and right edges.
GameObject* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->set_anchorMin(anchor);
    r->set_anchorMax(anchor);
    r->set_pivot({0.5f, 0.5f});
    r->set_sizeDelta(size);
    r->set_anchoredPosition(pos);
    return go;
}

GameObject* Fill(const std::string& name, Transform* parent) {
    GameObject* go = Node(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    go->GetComponent<RectTransform>()->Stretch();
    return go;
}

Text* Label(GameObject* go, const std::string& text, int size, const Color& color, TextAnchor align) {
    auto* t = go->AddComponent<Text>();
    t->set_font(Font::Default());
    t->set_text(text);
    t->set_fontSize(size);
    t->set_color(color);
    t->set_alignment(align);
    t->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    // Keeps a caption from taking the tap of the button it lies on.
    t->raycastTarget = false;
    return t;
}

// Without a sprite the Image keeps its default type. With one it becomes Sliced, so callers that
// need Filled set it afterwards.
Image* Box(GameObject* go, const Color& color, std::shared_ptr<Sprite> sprite) {
    auto* i = go->AddComponent<Image>();
    if (sprite) {
        i->set_sprite(sprite);
        i->set_type(Image::Type::Sliced);
    }
    i->set_color(color);
    return i;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& text, const Color& color, std::function<void()> onClick) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    Box(go, color, Sprite::RoundedRect());
    auto* b = go->AddComponent<Button>();
    b->onClick.Subscribe(b, std::move(onClick));
    auto* press = go->AddComponent<Quobix::UI::QixButton>();
    const Rect art = Sprite::RoundedRect()->textureRect();
    // True as soon as one side is smaller than the sprite's art: if the art were 64 by 64, a 200
    // by 60 button would qualify by its height alone.
    press->overridePixelPerfect = size.x < art.width || size.y < art.height;
    // The caption gets a child of its own, as the button's object already carries the Image.
    Label(Fill("Text", go->transform()), text, 24, Color::white());
    return b;
}

GameObject* ScreenCanvas(const std::string& name, int sortingOrder, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    // Weighs width and height equally. A 1080 by 2160 screen has ratios 2 and 2.25, giving a scale
    // of about 2.12 and a canvas of roughly 509 by 1018 units, so layouts can't count on exactly
    // 540 by 960.
    scaler->matchWidthOrHeight = 0.5f;
    return go;
}

// The path is relative to the content folder; an image that fails to load is replaced by the plain
// rounded plate.
std::shared_ptr<Sprite> ContentSprite(const std::string& path) {
    if (auto s = Sprite::Load(content::ContentDir() + "/" + path)) return s;
    return Sprite::RoundedRect();
}

}  // namespace content::screens
