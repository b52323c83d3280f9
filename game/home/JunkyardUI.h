#pragma once
// The pile-up screen of the currency variant: the mass collected in the last match shown
// as a pile of junk in the map's theme, smashed into the running total with a count-up and
// a bar toward the next skin, an offer to double it with a rewarded video, the unlock
// pop-up when the next skin is reached, and the way back home.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

class JunkyardAnimationGroup;
struct SkinParameters;

class JunkyardUI : public engine::MonoBehaviour {
public:
    // The total above which the big pile is shown.
    static constexpr double BIG_PILE_MASS = 500;
    static constexpr float SMASH_SECONDS = 2.f;
    static constexpr float FILL_SECONDS = 0.5f;
    static constexpr float COUNT_UP_RATE = 0.5f;  // of the whole per second: about 2 s
    static constexpr float FIRST_PAUSE = 0.5f, DOUBLE_PAUSE = 2.5f, END_PAUSE = 0.5f;
    static constexpr int HOME_SCENE = 1;

    engine::Ref<engine::GameObject> _smashButton;
    engine::Ref<engine::GameObject> _duplicateButton;
    engine::Ref<engine::GameObject> _noThanksButton;
    engine::Ref<engine::Animator> _junkAnim;
    engine::Ref<engine::Image> _nextSkinUnlock;
    engine::Ref<engine::Image> _skinFillImage;
    std::vector<engine::Ref<engine::Image>> _skinUnlockPopup;
    engine::Ref<engine::GameObject> _skinPopupObject;
    engine::Ref<engine::GameObject> _skinUnlockBar;
    engine::Ref<engine::GameObject> _continueButton;
    engine::Ref<engine::SpriteRenderer> _topVorl;
    engine::Ref<engine::Text> _currencyCounter;
    engine::Ref<JunkyardAnimationGroup> _CityAnim, _SciFiAnim, _PirateAnim;

    SkinParameters* nextSkin = nullptr;
    double previousSkinPrice = 0, nextSkinPrice = 0;
    double currentMass = 0;
    double collectedMass = 0;
    bool skinUnlocked = false;
    bool RVUsed = false;

    void Start() override;

    void CALLBACK_SmashItClick();
    void CALLBACK_DoubleGold();
    void CALLBACK_NoThanks();
    void CALLBACK_LoadGame();
    void ANIMCALLBACK_ShowSmashIt();
    void ANIMCALLBACK_StrongVibrate();
    void ANIMCALLBACK_Vibrate();

    void FillBarToPoint(float startPercentage, float endPercentage);
    engine::Routine UpdateAmount(float pauseTimer, std::function<void()> action);
    void SmashCompleted();
    void CheckForUnlock();
    void UnlockNextSkin();

    // Where the total stands between two prices; equal prices give a full bar.
    static float Progress(double mass, double previousPrice, double nextPrice);
    void SetCurrencyText(double mass);

private:
    engine::Routine ShowOfferAfterSmash();
    engine::Routine VibrationRoutine();
    void OnAnimationEvent(const std::string& name);
    // The first count-up has added the mass and saved it.
    bool _firstCountUpDone = false;
    bool _leaving = false;
    engine::Tween _fillTween;
};
