/*
 * Gives interface objects their press feedback in three layers. The base tweens the local scale
 * between startScale and a shrunken size, and every tween and reset refers back to that recorded
 * scale. QixButton hooks this up to an engine button and adjusts its size and position;
 * QixSelectable prepares a glow on press and plays it on release. Start calls the virtual Init,
 * where each subclass runs its parent's Init first and then adds its own setup.
 */
#include "game/ui/QixPressable.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ui/QixFlash.h"

using namespace engine;

namespace Quobix::UI {

// QixPressable ------------------------------------------------------------------------

void QixPressable::Awake() {
    pressableTransform = GetComponent<RectTransform>();
    // Recorded here as well as in Init, because OnDisable writes startScale back and may run
    // before Start has.
    startScale = transform()->localScale();
}

void QixPressable::Start() { Init(); }

void QixPressable::Init() {
    startScale = transform()->localScale();
    _qixEnabled = true;
}

// With no button set this is true even while feedback is off; ShrinkSize and ReturnSize therefore
// test _qixEnabled themselves.
bool QixPressable::FeedbackAllowed() const {
    if (!qixButton) return true;
    return qixButton->IsInteractable() && _qixEnabled;
}

void QixPressable::OnPointerDown(PointerEventData&) {
    if (!FeedbackAllowed()) return;
    ClearTween();
    ShrinkSize();
}

void QixPressable::OnPointerUp(PointerEventData&) {
    if (!FeedbackAllowed()) return;
    ClearTween();
    ReturnSize();
}

Sequence QixPressable::ScaleTo(const Vector3& scale, float duration, Ease ease) {
    // Bound to this component: a destroyed pressable's object is never scaled again.
    Sequence s = Tweens::NewSequence().SetTarget(this);
    s.Append(TweenLocalScale(transform(), scale, duration).SetEase(ease));
    return s;
}

void QixPressable::ShrinkSize() {
    ClearTween();
    if (!_qixEnabled) return;
    // The target is taken from startScale, not from the current scale, so quick repeated presses
    // do not add up: a rest scale of 1 gives 0.95 each time.
    tween = ScaleTo(startScale * shrinkAnimScale, shrinkAnimDuration, Ease::Linear);
}

void QixPressable::ReturnSize() {
    ClearTween();
    if (!_qixEnabled) return;
    tween = ScaleTo(startScale, returnAnimDuration, Ease::OutBounce);
}

void QixPressable::ResetScale() { transform()->set_localScale(startScale); }
void QixPressable::ClearTween() { tween.Kill(); }
void QixPressable::SetQixButton(Button* b) { qixButton = b; }

void QixPressable::OnDisable() {
    // The tween is killed before the reset; a live one would write over the restored scale.
    ClearTween();
    ResetScale();
}

void QixPressable::OnDestroy() {
    ClearTween();
    ResetScale();
}

// QixButton ---------------------------------------------------------------------------

void QixButton::Init() {
    // Runs first to record the rest scale and turn feedback on.
    QixPressable::Init();
    button = GetComponent<Button>();
    buttonTransform = GetComponent<RectTransform>();
    if (Button* b = button.get()) {
        buttonImage = b->image();
        b->transition = Selectable::Transition::None;
        if (Graphic* g = b->targetGraphic.get()) g->set_tint(Color::white());
    }
    // From here FeedbackAllowed follows the button's interactable state. If the object has no
    // Button the Ref stays empty, and feedback is not tied to one.
    qixButton = button.get();
    if (!overridePixelPerfect) MakePixelPerfect();
}

void QixButton::MakePixelPerfect() {
    if (buttonImage) ConfigureButtonDimensions();
}

void QixButton::ConfigureButtonDimensions() {
    // The order matters: the minimum may come from a sprite with an odd size, which the next step
    // then evens out. A height of 20 with a 33 high sprite becomes 33, then 34.
    CheckAndSetMinimumDimensions();
    CheckAndSetEvenPixelDimensions();
    CheckAndSetPixelTransform();
}

void QixButton::CheckAndSetMinimumDimensions() {
    RectTransform* r = buttonTransform.get();
    Image* image = buttonImage.get();
    if (!r || !image || !image->sprite()) return;
    const Rect s = image->sprite()->textureRect();
    // Each axis only grows here; a rect larger than its sprite keeps its size.
    if (r->rect().height < s.height) r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.height);
    if (r->rect().width < s.width) r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.width);
}

void QixButton::CheckAndSetEvenPixelDimensions() {
    RectTransform* r = buttonTransform.get();
    if (!r) return;
    // Rounds up, so the result cannot fall below the sprite minimum: 33 gives 2 * 17 = 34, and a
    // fractional 32.4 also gives 34.
    auto even = [](float v) { return 2.f * std::ceil(v / 2.f); };
    if (float h = r->rect().height; std::fmod(h, 2.f) != 0.f)
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, even(h));
    if (float w = r->rect().width; std::fmod(w, 2.f) != 0.f)
        r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, even(w));
}

void QixButton::CheckAndSetPixelTransform() {
    Vector3 p = transform()->localPosition();
    // Floor goes towards negative infinity, so -3.2 becomes -4 rather than -3. Depth is flattened
    // to 0.
    transform()->set_localPosition({std::floor(p.x), std::floor(p.y), 0.f});
}

// QixSelectable -----------------------------------------------------------------------

void QixSelectable::Init() {
    QixButton::Init();
    // Shader and template image have to be in place before CreateHighlightImage, which passes both
    // on.
    buttonShader = Shader::Find("Qixwel/UI/Additive");
    templateImage = GetComponent<Image>();
    CreateHighlightImage();
}

void QixSelectable::CreateHighlightImage() {
    highlightImage = CreateGlowImage(templateImage.get(), buttonShader, highlightMaterial);
}

void QixSelectable::OnPointerDown(PointerEventData& e) {
    QixButton::OnPointerDown(e);
    // Any glow left from an earlier press is removed and its chain stopped before the new one is
    // made, so that chain's completion cannot destroy the new glow.
    DestroyHighlight();
    ClearHighlightTween();
    CreateHighlightImage();
}

void QixSelectable::OnPointerUp(PointerEventData& e) {
    QixButton::OnPointerUp(e);
    ShowHighlightTween();
}

void QixSelectable::ShowHighlightTween() {
    Image* glow = highlightImage.get();
    Material* m = highlightMaterial.get();
    if (!glow || !m) return;  // the glow already ran out: nothing to show
    ClearHighlightTween();
    // The glow's tweens die with the glow; the glow follows the press scale as a child.
    Sequence s = Tweens::NewSequence().SetTarget(glow);
    // Up to the peak and back to 0: with the default times, 0.2 s plus 0.7 s. Completion then
    // destroys the glow, and the next press builds another.
    s.Append(TweenMaterialFloat(m, alphaID, _alphaTarget, flashUp, glow).SetEase(Ease::Linear));
    s.Append(TweenMaterialFloat(m, alphaID, 0.f, flashDown, glow).SetEase(Ease::Linear));
    Ref<QixSelectable> self(this);
    s.OnComplete([self] {
        if (self) self->DestroyHighlight();
    });
    highlightChain = s;
}

void QixSelectable::DestroyHighlight() {
    if (Image* glow = highlightImage.get()) GameObject::Destroy(glow->gameObject());
    // Both references are dropped at once, which is how ShowHighlightTween can tell that there is
    // no glow to animate.
    highlightImage.reset();
    highlightMaterial.reset();
}

void QixSelectable::ClearHighlightTween() {
    highlightChain.Kill();
    highlightChain = Sequence();
}

void QixSelectable::ResetHighlight() { CreateHighlightImage(); }

// Shared by OnDisable and OnDestroy, which replace the base versions without calling them; that is
// why the press tween and scale are also handled here. The glow is not rebuilt on enabling but by
// the next press.
void QixSelectable::TearDown() {
    DestroyHighlight();
    ClearHighlightTween();
    ClearTween();
    ResetScale();
}

void QixSelectable::OnDisable() { TearDown(); }
void QixSelectable::OnDestroy() { TearDown(); }

}  // namespace Quobix::UI
