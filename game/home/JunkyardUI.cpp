/*
 * Runs the pile-up screen as a chain of animation events, button taps and coroutines. Start loads
 * the masses and prices, an animation event reveals the smash button, and its tap starts a
 * count-up that adds the collected mass to the stored total. Only then does the offer appear:
 * declining goes straight to CheckForUnlock, while a watched video first repeats the count-up with
 * reloaded values. CheckForUnlock reveals the continue button, which reports the result and loads
 * the home scene.
 */
#include "game/home/JunkyardUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/motion/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/AnalyticsController.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/foundation/TextNumbers.h"
#include "game/foundation/VibrationUtils.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeReport.h"
#include "game/home/JunkyardAnimationGroup.h"
#include "game/home/SkinManager.h"
#include "game/match/MapManager.h"

namespace {

constexpr const char* CITY_MAP = "City";

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

SkinManager* Skins() { return SkinManager::Instance.get(); }

}  // namespace

// Between prices 100 and 300, a mass of 150 gives 0.25. The result isn't clamped: 350 gives 1.25.
float JunkyardUI::Progress(double mass, double previousPrice, double nextPrice) {
    const double span = nextPrice - previousPrice;
    // Written as a negated test so that a NaN span also gives a full bar.
    if (!(std::abs(span) > 0)) return 1.f;
    return static_cast<float>((mass - previousPrice) / span);
}

void JunkyardUI::SetCurrencyText(double mass) {
    if (_currencyCounter) _currencyCounter->set_text(HomeManager::CurrencyText(mass));
}

void JunkyardUI::Start() {
    if (_junkAnim) _junkAnim->OnEvent.Subscribe(this, [this](const std::string& name) { OnAnimationEvent(name); });
    std::string clock = "@";
    clock += TextNumbers::Format(engine::Time::time());
    KitCalls::SetCrashKey("Pile Up Shown", clock);
    PlayerData* data = PlayerData::Instance();
    collectedMass = data ? data->CollectedMass : 0;
    currentMass = data ? data->TotalMass() : 0;

    // The pile in the theme of the map just played.
    MapManager* maps = MapManager::Instance();
    // Without a current map the id is empty, and the choice below falls through to the sci-fi
    // pile, as it does for any id other than the two tested.
    const std::string mapId = maps && maps->CurrentMap() ? maps->CurrentMap()->id : std::string();
    JunkyardAnimationGroup* chosen = mapId == CITY_MAP                   ? _CityAnim.get()
                                     : mapId == MapManager::PIRATES_MAP_ID ? _PirateAnim.get()
                                                                           : _SciFiAnim.get();
    for (JunkyardAnimationGroup* g : {_CityAnim.get(), _PirateAnim.get(), _SciFiAnim.get()}) {
        if (!g) continue;
        g->gameObject()->SetActive(g == chosen);
        // The comparison is strict: exactly 500 still shows the small pile.
        if (g == chosen) g->SetAnim(collectedMass > BIG_PILE_MASS);
    }

    // Each of these waits for its step: the first two for SmashCompleted, the last for
    // CheckForUnlock.
    Show(_duplicateButton, false);
    Show(_noThanksButton, false);
    Show(_continueButton, false);
    SkinManager* skins = Skins();
    App* app = App::Instance();
    if (SkinParameters* skin = skins && app ? skins->GetSkinWithIndex(app->currentSkinIndex) : nullptr; skin && _topVorl) {
        // A skin without an icon leaves the existing sprite in place but still sets the colour.
        if (skin->skinIcon) _topVorl->set_sprite(skin->skinIcon);
        _topVorl->set_color(skin->skinColor);
    }

    nextSkin = skins ? skins->GetNextSkin() : nullptr;
    if (nextSkin) {
        Show(_skinUnlockBar, true);
        if (_nextSkinUnlock) {
            _nextSkinUnlock->set_sprite(nextSkin->skinIcon);
            _nextSkinUnlock->set_color(nextSkin->skinColor);
        }
    } else if (_nextSkinUnlock) {
        _nextSkinUnlock->gameObject()->SetActive(false);
    }
    previousSkinPrice = skins ? skins->PreviousSkinPrice() : 0;
    nextSkinPrice = skins ? skins->CurrentSkinPrice() : 0;
    SetCurrencyText(currentMass);
    // With no next skin there is no price to measure against, so the bar gets a random fill.
    if (_skinFillImage)
        _skinFillImage->set_fillAmount(nextSkin ? Progress(currentMass, previousSkinPrice, nextSkinPrice)
                                                : engine::Random::Range(0.f, 1.f));
}

void JunkyardUI::OnAnimationEvent(const std::string& name) {
    if (name == "ANIMCALLBACK_ShowSmashIt") ANIMCALLBACK_ShowSmashIt();
    else if (name == "ANIMCALLBACK_StrongVibrate") ANIMCALLBACK_StrongVibrate();
    else if (name == "ANIMCALLBACK_Vibrate") ANIMCALLBACK_Vibrate();
    else engine::Log::Warning("[JunkyardUI] unknown animation event \"" + name + "\"");
}

void JunkyardUI::ANIMCALLBACK_ShowSmashIt() { Show(_smashButton, true); }
// The pile's landing shakes the device whatever the vibration setting.
void JunkyardUI::ANIMCALLBACK_StrongVibrate() { VibrationUtils::StrongVibrate(); }
void JunkyardUI::ANIMCALLBACK_Vibrate() { VibrationUtils::Vibrate(VibrationUtils::VibrationType::Medium); }

void JunkyardUI::FillBarToPoint(float startPercentage, float endPercentage) {
    if (!_skinFillImage) return;
    // An earlier fill must stop first, or it would keep overwriting the start value set here.
    _fillTween.Kill();
    _skinFillImage->set_fillAmount(startPercentage);
    _fillTween = engine::TweenFillAmount(_skinFillImage.get(), endPercentage, FILL_SECONDS);
}

void JunkyardUI::CALLBACK_SmashItClick() {
    if (_junkAnim) _junkAnim->SetTrigger("JunkFall");
    // Hidden on the first tap, since another would start a second count-up and add the mass again.
    Show(_smashButton, false);
    StartCoroutine(ShowOfferAfterSmash());
    if (nextSkin) {
        // With a total of 150, 50 collected and prices of 100 and 300, the bar runs from 0.25 to
        // 0.5.
        FillBarToPoint(Progress(currentMass, previousSkinPrice, nextSkinPrice),
                       Progress(currentMass + collectedMass, previousSkinPrice, nextSkinPrice));
    } else {
        const bool big = collectedMass > BIG_PILE_MASS;
        FillBarToPoint(0, big ? engine::Random::Range(0.4f, 0.6f) : engine::Random::Range(0.2f, 0.4f));
    }
    StartCoroutine(UpdateAmount(FIRST_PAUSE, nullptr));
}

// The offer waits for the count-up too: a decline and continue before the mass was
// added would leave the home screen without it.
engine::Routine JunkyardUI::ShowOfferAfterSmash() {
    // The count-up pauses 0.5 s and then runs about 2 s, so it normally outlasts this wait and the
    // flag below decides when the offer appears.
    co_await engine::WaitForSeconds(SMASH_SECONDS);
    co_await engine::WaitUntil([this] { return _firstCountUpDone; });
    SmashCompleted();
}

void JunkyardUI::SmashCompleted() {
    if (AnalyticsController* a = QuobixServiceLocator::Analytics()) a->RVButtonDisplayed(AnalyticsController::RV_Double_Gold);
    Show(_duplicateButton, true);
    Show(_noThanksButton, true);
}

engine::Routine JunkyardUI::VibrationRoutine() {
    // Requests one vibration per frame until SMASH_SECONDS have passed.
    for (float t = 0; t < SMASH_SECONDS; t += engine::Time::deltaTime()) {
        ANIMCALLBACK_Vibrate();
        co_await engine::NextFrame();
    }
}

engine::Routine JunkyardUI::UpdateAmount(float pauseTimer, std::function<void()> action) {
    co_await engine::WaitForSeconds(pauseTimer);
    StartCoroutine(VibrationRoutine());
    float progress = 0;
    // The amount added per frame: for 300 collected at 1/60 s a frame, 300 / 60 * 0.5 = 2.5, which
    // takes 120 frames.
    const double step = collectedMass * engine::Time::deltaTime() * COUNT_UP_RATE;
    double amount = currentMass;
    while (progress < 1) {
        amount += step;
        progress += engine::Time::deltaTime() * COUNT_UP_RATE;
        SetCurrencyText(amount);
        co_await engine::NextFrame();
    }
    // The frame steps need not add up to the exact total, so the final figure is computed and
    // shown separately.
    const double total = currentMass + collectedMass;
    SetCurrencyText(total);
    if (PlayerData* data = PlayerData::Instance()) data->SetTotalMass(data->TotalMass() + collectedMass);
    // A total equal to the price is enough. The flag is not cleared by a later count-up, so a skin
    // reached in the first stays earned through the second.
    if (nextSkin && nextSkinPrice <= total) skinUnlocked = true;
    // Set only after the mass is stored, because this releases the wait in ShowOfferAfterSmash.
    _firstCountUpDone = true;
    co_await engine::WaitForSeconds(END_PAUSE);
    if (action) action();
}

void JunkyardUI::CALLBACK_DoubleGold() {
    Show(_duplicateButton, false);
    Show(_noThanksButton, false);
    // The video's result may arrive after this screen is gone, so the callback checks the
    // reference before using it.
    engine::Ref<JunkyardUI> self(this);
    KitCalls::ShowRewardedVideo(AnalyticsController::RV_Double_Gold, [self](bool watched) {
        JunkyardUI* ui = self.get();
        if (!ui) return;
        if (!watched) {
            // An unwatched video ends like a decline: a skin earned by the first count-up is still
            // unlocked and the continue button still appears.
            ui->CheckForUnlock();
            return;
        }
        ui->RVUsed = true;
        if (ui->_junkAnim) ui->_junkAnim->SetTrigger("JunkClone");
        Show(ui->_smashButton, false);
        SkinManager* skins = Skins();
        ui->previousSkinPrice = skins ? skins->PreviousSkinPrice() : 0;
        ui->nextSkinPrice = skins ? skins->CurrentSkinPrice() : 0;
        PlayerData* data = PlayerData::Instance();
        // The reloaded total already holds the first addition, so adding the same mass again
        // doubles the gain: 1000 with 200 collected became 1200 and now goes to 1400.
        ui->currentMass = data ? data->TotalMass() : 0;
        ui->collectedMass = data ? data->CollectedMass : 0;
        if (ui->nextSkin) {
            ui->FillBarToPoint(Progress(ui->currentMass, ui->previousSkinPrice, ui->nextSkinPrice),
                               Progress(ui->currentMass + ui->collectedMass, ui->previousSkinPrice, ui->nextSkinPrice));
        } else if (ui->_skinFillImage) {
            // Without a next skin the bar grows from where it stands to twice that, such as 0.3 to
            // 0.6.
            const float fill = ui->_skinFillImage->fillAmount();
            ui->FillBarToPoint(fill, fill * 2);
        }
        // The unlock check waits for the second count-up, which may be the one that reaches the
        // price.
        ui->StartCoroutine(ui->UpdateAmount(DOUBLE_PAUSE, [self] {
            if (self) self->CheckForUnlock();
        }));
    });
}

void JunkyardUI::CALLBACK_NoThanks() {
    Show(_duplicateButton, false);
    Show(_noThanksButton, false);
    CheckForUnlock();
}

void JunkyardUI::CheckForUnlock() {
    if (skinUnlocked) {
        SkinManager* skins = Skins();
        // Fetched before UnlockNextSkin, after which GetNextSkin may return a different skin than
        // the one the pop-up announces.
        SkinParameters* next = skins ? skins->GetNextSkin() : nullptr;
        for (const auto& image : _skinUnlockPopup)
            if (image && next) {
                image->set_sprite(next->skinIcon);
                image->set_color(next->skinColor);
            }
        UnlockNextSkin();
        Show(_skinPopupObject, true);
    }
    // Reached with or without an unlock, so the player can leave the screen either way.
    Show(_continueButton, true);
}

void JunkyardUI::UnlockNextSkin() {
    if (SkinManager* skins = Skins()) skins->UnlockNextSkin();
}

void JunkyardUI::CALLBACK_LoadGame() {
    if (_leaving) return;
    // Keeps a second tap from reporting the pile-up and loading the scene again.
    _leaving = true;
    PlayerData* data = PlayerData::Instance();
    const double after = data ? data->TotalMass() : 0;
    // The stored total already includes the collected mass, twice after a video: 1400 with 200
    // collected gives 1400 - 400 = 1000.
    const double before = after - (RVUsed ? 2 : 1) * collectedMass;
    if (AnalyticsController* a = QuobixServiceLocator::Analytics())
        a->PileUpShown(collectedMass, before, after, RVUsed, skinUnlocked);
    HomeReport::RecordPileUp({collectedMass, before, after, RVUsed, skinUnlocked});
    engine::SceneManager::LoadScene(HOME_SCENE);
}
