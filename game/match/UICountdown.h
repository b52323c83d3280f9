/*
 * Keeps panel and text as separate references, so the panel scales on show and hide while the text
 * scales per number.
 */
#pragma once
// The 3-2-1 start countdown, then the start word.
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class UICountdown : public engine::MonoBehaviour {
public:
    static constexpr int JAPANESE_GO_FONT_SIZE = 40;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> countdownText;

    void Awake() override;
    void Show();
    void SetCountdown(int countdown);
    void Hide();
};
