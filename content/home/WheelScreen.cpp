/*
 * Builds the prize wheel's overlay on its own canvas and fills in the speeds and references its
 * component runs on. BuildWheel lays the parts out in drawing order, and BuildSlice adds the
 * wedges, each turned by WheelSliceAngle. That function ties the picture to the component's
 * reading rule: if the angles or the order of the slices change alone, the slice under the pointer
 * is no longer the one that is read. The button handlers hold no logic and forward to the
 * component.
 */
#include "content/home/WheelScreen.h"

#include <cmath>
#include <string>

#include "content/BuildList.h"
#include "content/scenes/ScreenBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/home/Wheel.h"
#include "game/home/WheelSlice.h"
#include "game/ui/QixCurrencyExplosion.h"

using namespace engine;
using namespace content::screens;
using Quobix::Wheel::Wheel;
using Quobix::Wheel::WheelSlice;

namespace content {

namespace {

// Diameter of the disc; the body, the rim and the pointer's height are derived from it.
constexpr float DISC = 420;
// Slices take these in turn by index parity. With eight slices the last one, index 7, gets the
// second colour and so differs from its neighbour, slice 0; an odd count would put two equal
// colours side by side.
const Color SLICE_COLORS[2] = {Color(0.98f, 0.42f, 0.2f, 1), Color(0.2f, 0.52f, 0.95f, 1)};

// The slice object is as large as the disc and turns about the disc's centre. Its children are
// therefore placed straight up, the icon at radius 150 and the amount at 98, and the slice's
// rotation carries them to their place within the disc's radius of 210.
WheelSlice* BuildSlice(int index, Transform* disc) {
    GameObject* go = Node("Slice_" + std::to_string(index), disc, {0.5f, 0.5f}, {0, 0}, {DISC, DISC});
    go->transform()->set_localEulerAngles({0, 0, WheelSliceAngle(index)});
    // The wedge spans 45 degrees clockwise from the slice's up direction; turned back by
    // half of it, it is centred on that direction.
    GameObject* wedgeObj = Fill("Wedge", go->transform());
    // 180 / 8 = 22.5 degrees counter-clockwise; the clockwise fill of 45 degrees then runs from
    // +22.5 to -22.5 about the slice's own up direction.
    wedgeObj->transform()->set_localEulerAngles({0, 0, 180.f / WHEEL_SLICES});
    Image* wedge = Box(wedgeObj, SLICE_COLORS[index % 2], Sprite::Circle(256));
    wedge->set_type(Image::Type::Filled);
    wedge->set_fillMethod(Image::FillMethod::Radial360);
    wedge->set_fillOrigin(static_cast<int>(Image::Origin360::Top));
    wedge->set_fillClockwise(true);
    wedge->set_fillAmount(1.f / WHEEL_SLICES);
    wedge->raycastTarget = false;
    auto* slice = go->AddComponent<WheelSlice>();
    Image* icon = Box(Node("Icon", go->transform(), {0.5f, 0.5f}, {0, 150}, {64, 64}), Color::white());
    icon->set_preserveAspect(true);
    icon->raycastTarget = false;
    slice->image = icon;
    Text* amount = Label(Node("Amount", go->transform(), {0.5f, 0.5f}, {0, 98}, {90, 34}), "", 28, Color::white());
    slice->text = amount;
    return slice;
}

}  // namespace

float WheelSliceAngle(int index) {
    // Slice 0 lies under the pointer while the disc's angle is 180 to 225 degrees, slice
    // n - 1 in the next sector and so on backwards (the wheel's reading rule).
    const float sector = 360.f / WHEEL_SLICES;
    // Slice 0 stands at 180 - 22.5 = 157.5 degrees; with the disc at 202.5, the middle of its
    // sector, the sum is 360 and the slice is at the top. Slice 7 gives 157.5 + 315 = 472.5,
    // wrapped to 112.5, which reaches the top at 247.5, the middle of the next sector.
    return std::fmod(180.f - sector / 2 + sector * static_cast<float>(index), 360.f);
}

Wheel* BuildWheel(int sortingOrder) {
    GameObject* root = ScreenCanvas("PrizeWheel", sortingOrder);
    Transform* canvas = root->transform();
    auto* wheel = root->AddComponent<Wheel>();
    wheel->canvas = root->GetComponent<Canvas>();
    wheel->speedIncrement = WHEEL_SPEED_INCREMENT;
    wheel->speedDecrement = WHEEL_SPEED_DECREMENT;
    wheel->maxSpeed = WHEEL_MAX_SPEED;
    // Both button handlers capture this reference and test it before calling the wheel.
    Ref<Wheel> w(wheel);

    // The dim backdrop takes the taps meant for the screen underneath.
    Box(Fill("Dim", canvas), Color(0, 0, 0, 0.8f));

    GameObject* header = Node("WheelHeader", canvas, {0.5f, 1}, {0, -105}, {460, 100});
    Box(header, PANEL, Sprite::RoundedRect());
    Label(Fill("Title", header->transform()), T("TXT_WHEEL_TITLE"), 40, GOLD);
    GameObject* chest = Node("HeaderChest", header->transform(), {0, 0.5f}, {55, 0}, {70, 70});
    Box(chest, GOLD)->set_sprite(ContentSprite("Event/Textures/chest.png"));
    chest->SetActive(false);
    wheel->headerImageObject = chest;
    wheel->headerTransform = RectOf(header);

    GameObject* body = Node("WheelBody", canvas, {0.5f, 0.5f}, {0, 60}, {DISC + 40, DISC + 40});
    // The body carries the rim, the disc, the hub and the pointer as one group. The wheel also
    // gets the disc alone as wheelTransform, so that turning it leaves the other three standing
    // still.
    wheel->innerTransform = body->transform();
    Box(Node("Rim", body->transform(), {0.5f, 0.5f}, {0, 0}, {DISC + 36, DISC + 36}), GOLD, Sprite::Circle(256));
    GameObject* disc = Node("Disc", body->transform(), {0.5f, 0.5f}, {0, 0}, {DISC, DISC});
    Box(disc, Color(0.1f, 0.1f, 0.16f, 1), Sprite::Circle(256));
    wheel->wheelTransform = disc->transform();
    // The list is filled in index order, so slices[i] is the wedge that stands at
    // WheelSliceAngle(i).
    for (int i = 0; i < WHEEL_SLICES; ++i) wheel->slices.emplace_back(BuildSlice(i, disc->transform()));
    Box(Node("Hub", body->transform(), {0.5f, 0.5f}, {0, 0}, {70, 70}), GOLD, Sprite::Circle());
    // The pointer hangs over the top of the disc and turns about its upper end.
    GameObject* ticker = Node("Pointer", body->transform(), {0.5f, 0.5f}, {0, DISC / 2 + 26}, {44, 60});
    // The pivot is at the top, 210 + 26 = 236 above the disc's centre; the 60-unit pointer thus
    // reaches down to 176 and overlaps the disc by 34.
    RectOf(ticker)->set_pivot({0.5f, 1});
    GameObject* arrow = Fill("Arrow", ticker->transform());
    // The half turn is on the child, so the transform handed to the wheel rests at angle zero.
    arrow->transform()->set_localEulerAngles({0, 0, 180});
    Box(arrow, Color(0.95f, 0.15f, 0.2f, 1))->set_sprite(Sprite::Arrow());
    wheel->tickerTransform = ticker->transform();

    // The badge, the wheel body and the result panel share the same centre, 60 above the middle of
    // the canvas; a change to one offset has to be made in all three.
    GameObject* badge = Node("WheelBadge", canvas, {0.5f, 0.5f}, {0, 60}, {170, 170});
    Box(badge, GOLD, Sprite::Circle(128));
    wheel->introText = Label(Fill("Count", badge->transform()), "0", 80, Color(0.2f, 0.1f, 0, 1));
    wheel->introTransform = badge->transform();

    Button* spin = MakeButton("WheelSpinButton", canvas, {0.5f, 0}, {0, 205}, {260, 80}, T("TXT_WHEEL_SPIN"), ACCENT, [w] {
        if (w) w->OnSpinButtonClick();
    });
    spin->GetComponentInChildren<Text>()->set_fontSize(36);
    wheel->spinButton = spin;
    wheel->spinText = Label(Node("SpinsLeft", canvas, {0.5f, 0}, {0, 265}, {400, 34}), "", 26, Color::white());

    // The result panel of a skin slice.
    GameObject* result = Node("WheelResult", canvas, {0.5f, 0.5f}, {0, 60}, {320, 320});
    Box(result, PANEL, Sprite::RoundedRect());
    Label(Node("Won", result->transform(), {0.5f, 1}, {0, -40}, {300, 44}), T("TXT_WHEEL_YOU_WON"), 32, GOLD);
    wheel->rewardImage = Box(Node("RewardImage", result->transform(), {0.5f, 0.5f}, {0, -10}, {160, 160}), Color::white());
    wheel->rewardText = Label(Node("RewardText", result->transform(), {0.5f, 0}, {0, 40}, {280, 40}), "", 30, Color::white());
    wheel->rewardTransform = result->transform();

    Button* collect = MakeButton("WheelCollectButton", canvas, {0.5f, 0}, {0, 110}, {280, 84}, "", Color(0.3f, 0.75f, 0.35f, 1),
                                 [w] {
                                     if (w) w->OnCollectButtonClick();
                                 });
    // Fetched before the amount label is added below, so the search cannot return that second text
    // instead of the button's own label.
    Text* collectLabel = collect->GetComponentInChildren<Text>();
    collectLabel->set_text(T("TXT_WHEEL_COLLECT"));
    collectLabel->set_fontSize(24);
    // Moved right to clear the icon and up to leave the lower half to the amount, which sits at
    // -17.
    RectOf(collectLabel->gameObject())->set_anchoredPosition({40, 19});
    wheel->collectButtonImage =
        Box(Node("CollectIcon", collect->transform(), {0, 0.5f}, {46, 0}, {56, 56}), Color::white());
    // A tap on the icon has to reach the button behind it.
    wheel->collectButtonImage->raycastTarget = false;
    wheel->collectButtonAmountText =
        Label(Node("CollectAmount", collect->transform(), {0.5f, 0.5f}, {40, -17}, {160, 44}), "0", 30, Color::white());
    wheel->collectButton = collect;
    wheel->collectButtonTransform = collect->rectTransform();

    // Experience flies toward the rank widget's corner of the screen.
    wheel->endCurrencyExplosionTarget = RectOf(Node("RankTarget", canvas, {0, 1}, {45, -60}, {60, 60}));

    // Last, so that the flying icons pass over everything; they keep full opacity.
    auto* burst = CurrencyBurst("WheelBurst", canvas, 18, 0.04f);
    // Runs on unscaled time, so a slowed or stopped time scale does not hold the icons in the air.
    burst->unscaledTime = true;
    wheel->currencyExplosion = burst;
    return wheel;
}

}  // namespace content
