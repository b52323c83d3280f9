#pragma once
// The small and the big junk pile of one map theme on the pile-up screen.
#include "engine/core/GameObject.h"

class JunkyardAnimationGroup : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> _smallAnim;
    engine::Ref<engine::GameObject> _bigAnim;

    // Shows the big pile and hides the small one, or the reverse.
    void SetAnim(bool big);
};
