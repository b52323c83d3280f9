#pragma once
// A pop-up that announces a newly unlocked map extra: its content springs in when it is
// shown and it closes only once that is done.
#include "engine/core/GameObject.h"

namespace Quobix::Extra {

class ContentUnlockPopup : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> innerTransform;
    bool tweenComplete = false;

    void Awake() override;
    void OnEnable() override;
    void OnCloseButtonClick();
};

}  // namespace Quobix::Extra
