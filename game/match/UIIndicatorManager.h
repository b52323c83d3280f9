#pragma once
// Arrows with the names of the bots that lie outside the camera's view.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Math.h"
#include "engine/tween/Gradient.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Vorl;

class UIIndicator : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> arrowImage;
    engine::Gradient weakOpponentGradient;
    float weakOpponentCycleTime = 1.f;

    void Awake() override;
    void SetTarget(Vorl* target);
    // A fixed place instead of a vorl (the chest marker).
    void SetTarget(engine::Transform* center);
    void UpdatePosition();

    // Where the arrow goes for a target at viewport point v: hidden inside the view,
    // else anchored at the clamped point and turned toward it.
    struct Placement {
        bool visible = false;
        engine::Vector2 anchor{0};
        float rotationZ = 0;
    };
    static Placement Place(const engine::Vector3& viewport);

private:
    void SetColor(const engine::Color& c);
    engine::Ref<engine::Camera> _mainCamera;
    engine::Ref<Vorl> _target;
    engine::Ref<engine::Transform> _eventTarget;
    engine::Color _mainColor = engine::Color::white();
};

class UIIndicatorManager : public engine::MonoBehaviour {
public:
    // Builds one indicator (its root carries a UIIndicator).
    engine::Prefab indicatorTemplate;
    engine::Prefab eventIndicatorTemplate;

    // Interface the names must never cover (the clock, the kill counter, the ranking).
    std::vector<engine::Ref<engine::RectTransform>> keepClear;

    void AddIndicator(engine::Transform* center, Vorl* target);
    void Update() override;
    const std::vector<engine::Ref<UIIndicator>>& Indicators() const { return _indicators; }

    // A box in the indicators' parent space: centre and half sizes.
    struct Box {
        float cx = 0, cy = 0, hw = 0, hh = 0;
        bool Overlaps(const Box& o, float margin = 0) const;
    };
    // Moves a name (and its arrow with it, by the returned vertical shift) inside `screen`,
    // clear of `blocked` and toward the middle of the screen. Names go under an arrow in
    // the upper half and over one in the lower half.
    static float FitName(Box& name, const Box& arrow, const Box& screen, const std::vector<Box>& blocked);
    // Where each indicator goes, in order: its name fitted clear of the interface and of the
    // names and arrows placed before it. A crowd at one edge (the battle royale's bots) has
    // more names than room: a name that finds no clear place is hidden, and its arrow too
    // when the arrow alone would cover a label.
    struct Placed {
        Box name;
        float shift = 0;  // of the arrow, with its name
        bool showName = true, showArrow = true;
    };
    static std::vector<Placed> PlaceNames(const std::vector<Box>& arrows, const std::vector<Box>& names,
                                          const Box& screen, const std::vector<Box>& interface);

private:
    // Keeps the visible names readable: inside the screen, off the fixed interface and
    // off each other.
    void LayoutNames();
    std::vector<engine::Ref<UIIndicator>> _indicators;
};
