#pragma once
// The offer panel's countdown: runs while its object is shown and, at its end, tells the
// panel that time is up.
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}
class ExtraTimeUI;

class ExtraTimeUITrigger : public engine::MonoBehaviour {
public:
    static constexpr int COUNTDOWN_SECONDS = 5;

    void OnEnable() override;
    void TRIGGER_TimesUp();

    engine::Ref<ExtraTimeUI> extratimeUI;
    engine::Ref<engine::Text> countdownText;  // may be missing
    int countdownSeconds = COUNTDOWN_SECONDS;
};
