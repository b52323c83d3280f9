/*
 * Shows a health value as slider fills, fading highlights and a number. Set jumps straight to the
 * value, while Animate builds one sequence in which each layer is inserted at its own delay, so
 * the layers can overlap. Both store the maximum before the label is written, because SetLabel
 * reads it from healthMax. The running sequence is kept so that Stop can end it.
 */
#include "game/ui/QixHealthBar.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace Quobix::UI {

void QixHealthBar::Awake() {
    // maxScale decides the starting size of the pop; the default of tweenScaleAmount is
    // overwritten here.
    tweenScaleAmount = Vector3(maxScale);
    if (inner) _innerScale = inner->transform()->localScale();
}

void QixHealthBar::Start() {
    SetHighlightAlpha(highlightWhite.get(), 0);
    SetHighlightAlpha(highlightYellow.get(), 0);
    if (inner) _innerScale = inner->transform()->localScale();
}

// The tween callbacks capture this object, so they must not outlive it.
void QixHealthBar::OnDestroy() { Stop(); }

float QixHealthBar::Fraction(int max, int current) {
    if (max <= 0) {
        Log::Warning("[QixHealthBar] a maximum of " + std::to_string(max) + " shows an empty bar");
        return 0;
    }
    // The casts avoid integer division: 30 of 40 gives 0.75, not 0. The result is not clamped, so
    // 150 of 100 gives 1.5.
    return static_cast<float>(current) / static_cast<float>(max);
}

void QixHealthBar::Set(int max, int current) {
    SetHighlightAlpha(highlightWhite.get(), 0);
    SetHighlightAlpha(highlightYellow.get(), 0);
    healthMax = max;
    const float f = Fraction(max, current);
    for (QixSlider* s : {health.get(), damage.get(), highlightYellow.get()})
        if (s) s->SetFill(f);
    SetLabel(current);
}

void QixHealthBar::Animate(int max, int current) {
    // Ends the previous animation first, or two sequences would write to the same bars and label.
    Stop();
    SetHighlightAlpha(highlightWhite.get(), whiteStartAlpha);
    SetHighlightAlpha(highlightYellow.get(), yellowStartAlpha);
    healthMax = max;
    const float f = Fraction(max, current);
    Sequence s = Tweens::NewSequence().SetTarget(this);
    if (RectTransform* r = inner.get()) {
        // The bar jumps to the enlarged scale at once, then shrinks back to its resting scale
        // after the delay.
        r->transform()->set_localScale(tweenScaleAmount);
        s.Insert(scaleSettings.Delay, TweenLocalScale(r->transform(), _innerScale, scaleSettings.Duration)
                                          .SetEase(scaleSettings.EaseType));
    }
    auto fade = [&s](QixSlider* slider, const AnimationSettings& a) {
        // Without a graphic there is no alpha to fade. The getter tests again because it runs
        // later, when the graphic may have gone.
        if (!slider || !slider->Graphic()) return;
        s.Insert(a.Delay, TweenProperty<float>(
                              slider, [slider] { return slider->Graphic() ? slider->Graphic()->color().a : 0.f; },
                              [slider](const float& v) { SetHighlightAlpha(slider, v); }, 0.f, a.Duration)
                              .SetEase(a.EaseType));
    };
    fade(highlightWhite.get(), whiteHighlightSettings);
    fade(highlightYellow.get(), yellowHighlightSettings);
    auto fill = [&s, f](QixSlider* slider, const AnimationSettings& a) {
        if (!slider) return;
        // The end value is clamped, so health above the maximum stops at a full bar.
        s.Insert(a.Delay, TweenProperty<float>(
                              slider, [slider] { return slider->CurrentFill(); },
                              [slider](const float& v) { slider->set_CurrentFill(v); }, Mathf::Clamp01(f), a.Duration)
                              .SetEase(a.EaseType));
    };
    fill(health.get(), healthSettings);
    fill(damage.get(), damageSettings);
    // The yellow highlight uses the damage timing for its fill, but its own settings for the fade.
    fill(highlightYellow.get(), damageSettings);
    // Counting starts from the number last shown, so an animation from 80 to 50 that is
    // interrupted at 62 continues from 62. The maximum in the label changes at once.
    const float from = static_cast<float>(healthValueUpdate);
    s.Insert(healthSettings.Delay,
             Tweens::Value(from, static_cast<float>(current), healthSettings.Duration,
                           [this](float v) {
                               // Rounds to the nearest whole number, so 61.6 shows as 62.
                               healthValueUpdate = static_cast<int>(std::lround(v));
                               SetLabel(healthValueUpdate);
                           })
                 .SetEase(healthSettings.EaseType));
    sequence = s;
}

void QixHealthBar::Stop() { sequence.Kill(); }

namespace {
// "{0}" and "{1}" of a format, as the label shows them.
std::string Format(std::string f, int a0, int a1) {
    // Replaces every occurrence and resumes the search behind the inserted digits: "{0}/{1}" with
    // 30 and 100 becomes "30/100". The 3 is the length of either key.
    for (auto [key, v] : {std::pair<const char*, int>{"{0}", a0}, {"{1}", a1}})
        for (size_t at = f.find(key); at != std::string::npos; at = f.find(key, at)) {
            const std::string s = std::to_string(v);
            f.replace(at, 3, s);
            at += s.size();
        }
    return f;
}
}  // namespace

void QixHealthBar::SetLabel(int current) {
    healthValueUpdate = current;
    if (Text* t = label.get()) t->set_text(Format(labelFormat, current, healthMax));
}

// Changes the alpha alone and leaves the tint; a missing slider or graphic is ignored, so callers
// pass their references unchecked.
void QixHealthBar::SetHighlightAlpha(QixSlider* slider, float value) {
    if (!slider) return;
    if (engine::Graphic* g = slider->Graphic()) {
        Color c = g->color();
        c.a = value;
        g->set_color(c);
    }
}

}  // namespace Quobix::UI
