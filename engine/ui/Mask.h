#pragma once
// Clipping: children of a RectMask2D (or of a Mask) are drawn and hit only inside its rect.
// A Mask also hides its own graphic unless showMaskGraphic is set.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class RectMask2D : public Behaviour {
public:
    RectMask2D() { RectTransform::ComponentsChanged(); }
    ~RectMask2D() override { RectTransform::ComponentsChanged(); }
    // The rect in world space (screen pixels on an overlay canvas), axis aligned.
    Rect worldRect() const;
    void OnEnable() override { RectTransform::BumpLayoutVersion(); }
    void OnDisable() override { RectTransform::BumpLayoutVersion(); }
};

class Mask : public RectMask2D {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
