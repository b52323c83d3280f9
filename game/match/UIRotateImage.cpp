/*
 * Start launches one endless linear tween that turns the object; no Update is needed.
 */
#include "game/match/UIRotateImage.h"

#include "engine/tween/TweenProperties.h"

using namespace engine;

void UIRotateImage::Start() {
    Transform* t = transform();
    Ref<Transform> ref(t);
    // One degree every 0.01 s, added up without end.
    TweenProperty<float>(
        t, [] { return 0.f; },
        [ref, last = std::make_shared<float>(0.f)](const float& a) {
            if (!ref) return;
            // Turns by the difference since the last call: going from 3.0 to 4.6 adds 1.6 degrees
            // to the present rotation.
            ref->Rotate(Vec3::forward, a - *last);
            *last = a;
        },
        1.f, 0.01f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}
