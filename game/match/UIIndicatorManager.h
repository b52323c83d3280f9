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

    void AddIndicator(engine::Transform* center, Vorl* target);
    void Update() override;
    const std::vector<engine::Ref<UIIndicator>>& Indicators() const { return _indicators; }

private:
    std::vector<engine::Ref<UIIndicator>> _indicators;
};
