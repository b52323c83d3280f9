#pragma once
// Tweens of the named properties the game animates, each bound to its object so that
// it dies with it. Transform helpers are plain functions; the interface ones are
// templates over the accessors the canvas types offer (anchoredPosition, color,
// alpha, fillAmount, GetFloat/SetFloat), so this header needs no interface headers.
#include <string>
#include <type_traits>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

// Transform --------------------------------------------------------------------
Tween TweenLocalScale(Transform* t, const Vector3& end, float duration);
Tween TweenLocalScale(Transform* t, float uniform, float duration);
Tween TweenLocalScaleX(Transform* t, float end, float duration);
Tween TweenLocalScaleY(Transform* t, float end, float duration);
Tween TweenLocalScaleZ(Transform* t, float end, float duration);
Tween TweenLocalMove(Transform* t, const Vector3& end, float duration);
Tween TweenLocalMoveX(Transform* t, float end, float duration);
Tween TweenLocalMoveY(Transform* t, float end, float duration);
Tween TweenLocalMoveZ(Transform* t, float end, float duration);
Tween TweenMove(Transform* t, const Vector3& end, float duration);  // world position
// Local Euler angles, each axis the short way round.
Tween TweenLocalRotate(Transform* t, const Vector3& endEuler, float duration);

// Any property of an object, bound to it.
template <class T>
Tween TweenProperty(const Object* target, std::function<T()> getter, std::function<void(const T&)> setter,
                    const T& end, float duration) {
    return Tweens::To<T>(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

namespace tween_detail {
template <class X>
const Object* AsTarget(X* x) {
    if constexpr (std::is_base_of_v<Object, X>) return x;
    else return nullptr;
}
}  // namespace tween_detail

// Canvas (RectTransform: anchoredPosition / set_anchoredPosition) ---------------
template <class R>
    requires requires(R* r, Vector2 v) { r->set_anchoredPosition(v); }
Tween TweenAnchorPos(R* rect, const Vector2& end, float duration) {
    return TweenProperty<Vector2>(
        tween_detail::AsTarget(rect), [rect] { return Vector2(rect->anchoredPosition()); },
        [rect](const Vector2& v) { rect->set_anchoredPosition(v); }, end, duration);
}
template <class R>
    requires requires(R* r, Vector2 v) { r->set_anchoredPosition(v); }
Tween TweenAnchorPosX(R* rect, float end, float duration) {
    return TweenProperty<float>(
        tween_detail::AsTarget(rect), [rect] { return Vector2(rect->anchoredPosition()).x; },
        [rect](const float& x) {
            Vector2 p = rect->anchoredPosition();
            rect->set_anchoredPosition(Vector2(x, p.y));
        },
        end, duration);
}
template <class R>
    requires requires(R* r, Vector2 v) { r->set_anchoredPosition(v); }
Tween TweenAnchorPosY(R* rect, float end, float duration) {
    return TweenProperty<float>(
        tween_detail::AsTarget(rect), [rect] { return Vector2(rect->anchoredPosition()).y; },
        [rect](const float& y) {
            Vector2 p = rect->anchoredPosition();
            rect->set_anchoredPosition(Vector2(p.x, y));
        },
        end, duration);
}

// Alpha: of a graphic (color / set_color) or of a canvas group (alpha / set_alpha).
template <class G>
    requires requires(G* g, Color c) { g->set_color(c); }
Tween TweenFade(G* graphic, float endAlpha, float duration) {
    return TweenProperty<float>(
        tween_detail::AsTarget(graphic), [graphic] { return Color(graphic->color()).a; },
        [graphic](const float& a) {
            Color c = graphic->color();
            c.a = a;
            graphic->set_color(c);
        },
        endAlpha, duration);
}
template <class G>
    requires(requires(G* g, float a) { g->set_alpha(a); } && !requires(G* g, Color c) { g->set_color(c); })
Tween TweenFade(G* group, float endAlpha, float duration) {
    return TweenProperty<float>(
        tween_detail::AsTarget(group), [group] { return static_cast<float>(group->alpha()); },
        [group](const float& a) { group->set_alpha(a); }, endAlpha, duration);
}
// A canvas group whose alpha is a plain field.
template <class G>
    requires(requires(G* g) { g->alpha = 1.f; } && !requires(G* g, float a) { g->set_alpha(a); } &&
             !requires(G* g, Color c) { g->set_color(c); })
Tween TweenFade(G* group, float endAlpha, float duration) {
    return TweenProperty<float>(
        tween_detail::AsTarget(group), [group] { return static_cast<float>(group->alpha); },
        [group](const float& a) { group->alpha = a; }, endAlpha, duration);
}
template <class G>
    requires requires(G* g, Color c) { g->set_color(c); }
Tween TweenColor(G* graphic, const Color& end, float duration) {
    return TweenProperty<Color>(
        tween_detail::AsTarget(graphic), [graphic] { return Color(graphic->color()); },
        [graphic](const Color& c) { graphic->set_color(c); }, end, duration);
}

// Fill amount of a filled image (fillAmount / set_fillAmount).
template <class I>
    requires requires(I* i, float f) { i->set_fillAmount(f); }
Tween TweenFillAmount(I* image, float end, float duration) {
    return TweenProperty<float>(
        tween_detail::AsTarget(image), [image] { return static_cast<float>(image->fillAmount()); },
        [image](const float& f) { image->set_fillAmount(f); }, end, duration);
}

// A named float of a material (GetFloat / SetFloat). `owner` binds the tween's life
// to an object when the material is not an engine object itself.
template <class M>
    requires requires(M* m, std::string n, float f) { m->SetFloat(n, f); }
Tween TweenMaterialFloat(M* material, const std::string& name, float end, float duration,
                         const Object* owner = nullptr) {
    const Object* target = owner ? owner : tween_detail::AsTarget(material);
    return TweenProperty<float>(
        target, [material, name] { return static_cast<float>(material->GetFloat(name)); },
        [material, name](const float& f) { material->SetFloat(name, f); }, end, duration);
}

}  // namespace engine
