#pragma once
// An additive glow over an image, flashed on demand.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

namespace Quobix::UI {

// The glow both the flash and the selectable draw: a child of the template image with its
// sprite, type and colour and a new material of the shader with "_Alpha" 0. The glow keeps
// scale 1 under the template, so that it is drawn exactly as large as the template is.
engine::Image* CreateGlowImage(engine::Image* templateImage, engine::Shader* shader,
                               std::shared_ptr<engine::Material>& material);

class QixFlash : public engine::MonoBehaviour {
public:
    float flashUp = 0.2f;
    float flashDown = 0.7f;
    float maxAlpha = 0.4f;
    engine::Ref<engine::Image> highlightImage;
    std::shared_ptr<engine::Material> highlightMaterial;
    engine::Shader* buttonShader = nullptr;
    engine::Ref<engine::Image> templateImage;

    void Awake() override;
    void Init();
    // Up to maxAlpha and back; onFlashInComplete (may be empty) runs at the peak. A flash
    // asked for while one runs replaces it.
    void Highlight(std::function<void()> onFlashInComplete = {});
    void ResetHighlight();
    void ChangeImageColor(const engine::Color& color);
    void CreateHighlightImage();

private:
    engine::Sequence _flash;
};

}  // namespace Quobix::UI
