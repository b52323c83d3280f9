#pragma once
// The extra-time offer panel: when the clock runs out, more seconds for a rewarded video.
// Every way out (take, refuse, time up) calls the offer's add-time action exactly once.
#include <functional>

#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class ExtraTimeUI : public engine::MonoBehaviour {
public:
    // Seconds of game time between the countdown running out and the panel closing.
    static constexpr float TIMES_UP_CLOSE_SECONDS = 1.f;
    // Real seconds the autopilot looks at the offer before answering.
    static constexpr float AUTOPILOT_SECONDS = 1.f;

    void Awake() override;

    void Show(std::function<void(int)> addTimeAction);
    void CALLBACK_TakeExtraTime();
    void CALLBACK_RefuseExtraTime();
    // End of the panel's countdown.
    void TimesUp();
    bool IsOpen() const { return static_cast<bool>(addTime); }

    engine::Ref<engine::GameObject> buttonGroup;
    engine::Ref<engine::Text> getMoreButtontext;
    engine::Ref<engine::Text> extraTimeTitle;
    std::function<void(int)> addTime;

private:
    void Answer(int seconds);
    void Hide();
};
