#pragma once
// The hungry-mode timer of the map extras: a fill that runs down while the bonus level lasts.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Quobix::Extra {

class ExtraUIView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> hungryModeObject;
    engine::Ref<engine::Image> hungryModelFill;
    std::function<void()> hungryModeCallback;
    engine::Tween hungryModeTween;

    bool HungryMode() const { return _hungryMode; }
    void Awake() override;
    void OnDestroy() override;
    // Runs the timer for `duration` seconds; `callback` runs once when it ends.
    void ShowHungryMode(float duration, std::function<void()> callback);

private:
    void EndHungryMode();
    bool _hungryMode = false;
};

}  // namespace Quobix::Extra
