#pragma once
// The steering hint at the start of a match; fades after 4 s.
#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
}

class UITutorial : public engine::MonoBehaviour {
public:
    static constexpr float FADE_DELAY = 4.f;
    engine::Ref<engine::CanvasGroup> content;

    void Awake() override;
    void Show();
};
