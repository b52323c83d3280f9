/*
 * Builds a glow image over a template and flashes it by tweening the "_Alpha" value of its
 * material. Awake finds the shader and the template before creating the glow, which needs both;
 * Highlight then runs on the stored image and material and does nothing if either is absent.
 */
#include "game/ui/QixFlash.h"

#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace Quobix::UI {

Image* CreateGlowImage(Image* templateImage, Shader* shader, std::shared_ptr<Material>& material) {
    if (!templateImage) return nullptr;
    GameObject* go = GameObject::Create("Highlight");
    auto* rect = go->AddComponent<RectTransform>();
    go->transform()->SetParent(templateImage->transform(), false);
    RectTransform* from = templateImage->rectTransform();
    rect->set_anchorMin({0.5f, 0.5f});
    rect->set_anchorMax({0.5f, 0.5f});
    rect->set_pivot(from->pivot());
    rect->set_anchoredPosition({0, 0});
    // With both anchors on one point, sizeDelta is the actual size. It is copied once, so the glow
    // does not follow a later resize of the template.
    rect->set_sizeDelta(from->rect().size());
    go->transform()->set_localScale(Vector3(1));
    auto* image = go->AddComponent<Image>();
    image->set_sprite(templateImage->sprite());
    image->set_type(templateImage->type());
    image->set_color(templateImage->color());
    // The glow lies over the template and would otherwise take its touches.
    image->raycastTarget = false;
    // A material of its own keeps the fade from showing on other images; the caller receives
    // shared ownership through the reference.
    material = std::make_shared<Material>(shader);
    material->SetFloat("_Alpha", 0.f);
    image->set_material(material);
    return image;
}

void QixFlash::Awake() { Init(); }

void QixFlash::Init() {
    buttonShader = Shader::Find("Quobix/UI/Additive");
    templateImage = GetComponent<Image>();
    CreateHighlightImage();
}

void QixFlash::CreateHighlightImage() { highlightImage = CreateGlowImage(templateImage.get(), buttonShader, highlightMaterial); }

void QixFlash::Highlight(std::function<void()> onFlashInComplete) {
    Image* glow = highlightImage.get();
    Material* m = highlightMaterial.get();
    if (!glow || !m) return;
    _flash.Kill();  // a new flash replaces the running one
    m->SetFloat("_Alpha", 0.f);
    Sequence s = Tweens::NewSequence().SetTarget(glow);
    s.Append(TweenMaterialFloat(m, "_Alpha", maxAlpha, flashUp, glow).SetEase(Ease::InQuad));
    // Sits between the two fades, so with the defaults it runs 0.2 seconds in, with 0.7 still to
    // go. Calling an empty std::function would throw, hence the test.
    s.AppendCallback([cb = std::move(onFlashInComplete)] {
        if (cb) cb();
    });
    s.Append(TweenMaterialFloat(m, "_Alpha", 0.f, flashDown, glow).SetEase(Ease::OutQuad));
    _flash = s;
}

void QixFlash::ResetHighlight() {
    if (highlightMaterial) highlightMaterial->SetFloat("_Alpha", 0.f);
}

void QixFlash::ChangeImageColor(const Color& color) {
    if (Image* i = templateImage.get()) i->set_color(color);
}

}  // namespace Quobix::UI
