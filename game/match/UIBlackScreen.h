#pragma once
// The black overlay that covers a scene change.
#include <functional>

#include "engine/core/GameObject.h"

namespace engine {
class Image;
}

class UIBlackScreen : public engine::MonoBehaviour {
public:
    static constexpr float FADE = 0.2f;
    engine::Ref<engine::Image> blackImage;
    void Show(std::function<void()> onComplete);
};
