#pragma once
// The half-time panel: at 60 seconds left the match pauses on it until the user taps
// the background (an interstitial, then the match goes on) or watches a rewarded video
// to grow one level. Either way the panel closes, the joystick comes back and the clock
// resumes.
#include "engine/core/GameObject.h"
#include "game/foundation/SingletonMB.h"

class HalfTimeUI : public QuobixPackages::Tech::SingletonMB<HalfTimeUI> {
public:
    // Real seconds the autopilot looks at the panel before choosing.
    static constexpr float AUTOPILOT_SECONDS = 1.f;

    // Called by the screen controller when the count reaches 0.
    void ActivateBackgroundClick();
    void Callback_Button_EndHalfTime();
    void Callback_Button_GetBigger();
    void OnChronoEnds();

    engine::Ref<engine::GameObject> Background;
    engine::Ref<engine::GameObject> HalfTimeGetBigger;
    engine::Ref<engine::GameObject> ClickToContinueText;
    // The panel animation's "chronotrigger" switch.
    bool chronotrigger = false;
    // This half time ended with the video's extra level (not with a swallow that landed
    // during the pause).
    bool Grew() const { return _grew; }

private:
    // A choice is on its way (an ad is showing): further taps wait for it.
    bool _choosing = false;
    bool _grew = false;
};
