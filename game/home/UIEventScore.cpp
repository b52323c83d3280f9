/*
 * Counts the chests eaten in an event match and plays a celebration for them. A new chest raises
 * the count and starts a chain of tweens in which the end of one step starts the next: both images
 * grow, the rotating one shrinks away, the chest flies to its target, and the two are hidden and
 * centred again. The chain needs both images, while the count goes up without them.
 */
#include "game/home/UIEventScore.h"

#include "engine/text/Formatter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"

using namespace engine;

namespace vorl::battleroyalegame {

void UIEventScore::Awake() { gameObject()->SetActive(false); }

void UIEventScore::ShowCount() {
    if (txtChestCount) txtChestCount->set_text(Formatter::Format("X {0}", _points));
}

void UIEventScore::Init() {
    // The shift is relative to the current position, so a second call would lower the widgets by
    // another 40 units.
    for (const auto& go : onScreenMoveUI)
        if (go) go->transform()->set_localPosition(go->transform()->localPosition() + Vector3(0, -40, 0));
    ShowCount();
}

void UIEventScore::IncrementScore() {
    if (UIEventEatChest* c = GameObject::FindObjectOfType<UIEventEatChest>()) c->Show();
    ++_points;
    ShowCount();
}

}  // namespace vorl::battleroyalegame

void UIEventEatChest::Awake() {
    if (RotatingImage) RotatingImage->transform()->set_localScale(Vec3::zero);
    if (Chest) Chest->transform()->set_localScale(Vec3::zero);
}

void UIEventEatChest::Show() {
    // Counted before the check below, so a call with an image absent is counted too.
    ++_shown;
    if (!RotatingImage || !Chest) return;
    RotatingImage->SetActive(true);
    Chest->SetActive(true);
    // A chest eaten during a running celebration starts it over; without the kills, old and new
    // tweens would pull on the same scale.
    Tweens::Kill(RotatingImage->transform());
    Tweens::Kill(Chest->transform());
    TweenLocalScale(RotatingImage->transform(), 1.f, 1.f).SetEase(Ease::OutBack);
    Ref<UIEventEatChest> self(this);
    // The extra 0.01 s lets the rotating image's 1 s growth end before Part2 shrinks that image.
    TweenLocalScale(Chest->transform(), 1.f, 1.01f).SetEase(Ease::OutBack).OnComplete([self] {
        if (self) self->Part2();
    });
}

void UIEventEatChest::Part2() {
    if (!RotatingImage) return;
    Ref<UIEventEatChest> self(this);
    TweenLocalScale(RotatingImage->transform(), 0.f, 0.5f).SetEase(Ease::InBack).SetDelay(0.3f).OnComplete([self] {
        if (self) self->Part3();
    });
}

void UIEventEatChest::Part3() {
    if (!Chest) return;
    TweenLocalScale(Chest->transform(), 0.3f, 0.4f).SetEase(Ease::OutBack);
    Vector2 target = Target ? Target->anchoredPosition() : Vector2(0);
    Ref<UIEventEatChest> self(this);
    TweenLocalMove(Chest->transform(), Vector3(target.x, target.y, 0), 0.5f).OnComplete([self] {
        if (self) self->Done();
    });
}

void UIEventEatChest::Done() {
    for (auto* go : {RotatingImage.get(), Chest.get()}) {
        if (!go) continue;
        go->SetActive(false);
        // Part3 leaves the chest at the target, so the next celebration needs it back at the
        // centre.
        if (auto* r = go->GetComponent<RectTransform>()) r->set_anchoredPosition(Vector2(0));
    }
}

void UIEventChest::Init() {
    if (Color) Color->transform()->set_localScale(Vec3::zero);
}

void UIEventChest::Eat() {
    if (!Color) return;
    Ref<UIEventChest> self(this);
    TweenLocalScale(Color->transform(), 1.f, 0.4f).SetEase(Ease::InElastic).OnComplete([self] {
        if (self) self->AnimateFillComplete();
    });
}

void UI::UIEventOptOutButton::OnClick() {
    if (App* app = App::Instance()) app->SetEventConsecutivePlays(0);
    KitCalls::CustomEvent("event_game_end_opt_out", KitCalls::Properties::object());
}
