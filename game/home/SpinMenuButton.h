#pragma once
// The prize-wheel button of the home screen, pulsing while shown.
#include <vector>

#include "engine/core/GameObject.h"

namespace Quobix::UI {
class QixPulse;
}

class SpinMenuButton : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<Quobix::UI::QixPulse>> pulses;
    void Awake() override;
    void ActivatePulses();
    void DeactivatePulses();
    void OnButtonClick();
};
