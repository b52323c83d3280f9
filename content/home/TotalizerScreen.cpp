/*
 * Assembles the event's progress panel under the given canvas and hands its component the
 * references it works with. BuildTotalizer makes the panel, the bar with its slider fill and an
 * empty milestone container, then stores two prefabs that call BuildMilestone with the plain or
 * the fancy flag when they are instantiated. The builders read no progress and choose no state:
 * the state discs and the root are left inactive for other code to switch on. Children are made in
 * drawing order, so moving a call can hide one part behind another.
 */
#include "content/home/TotalizerScreen.h"

#include "content/scenes/ScreenBuilder.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/home/Milestone.h"
#include "game/home/Totalizer.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "game/ui/QixPulse.h"
#include "game/ui/QixSlider.h"

using namespace engine;
using namespace content::screens;
using UI::Totalizer::Milestone;

namespace content {

namespace {

// One milestone: a disc whose look follows its state, the reward's picture, a small lock
// and the requirement under it. The fancy one is larger, with a gold frame.
GameObject* BuildMilestone(Transform* parent, bool fancy) {
    // The state discs and the picture scale with this diameter: a fancy milestone gets discs of 64
    // - 8 = 56 and a picture of 64 * 0.55 = 35.2, a plain one 44 and 28.6.
    const float d = fancy ? 64.f : 52.f;
    GameObject* go = Node("Milestone", parent, {0.5f, 0.5f}, {0, 0}, {d, d});
    Image* back = Box(go, fancy ? GOLD : Color(0.55f, 0.75f, 1.f, 1), Sprite::Circle());
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = back;
    auto* milestone = go->AddComponent<Milestone>();
    Ref<Milestone> m(milestone);
    // The handler keeps a Ref and tests it before the call, instead of holding the raw pointer.
    button->onClick.Subscribe(button, [m] {
        if (m) m->DidPressMe();
    });
    auto* pulse = go->AddComponent<Quobix::UI::QixPulse>();
    pulse->targetScaleX = 1.25f;
    pulse->targetScaleY = 1.25f;
    pulse->interscaleDelay = 0.4f;
    pulse->yOffset = 4;
    pulse->intermoveDelay = 0.4f;
    // Disabled at first, so that a new milestone stays still until its pulse is switched on.
    pulse->set_enabled(false);

    // Makes one state disc, 8 units smaller than the milestone, so a rim of 4 units of the back
    // disc stays visible around it. It takes no raycasts, which leaves the tap to the button's own
    // graphic.
    auto state = [&](const char* name, const Color& c) {
        GameObject* s = Node(name, go->transform(), {0.5f, 0.5f}, {0, 0}, {d - 8, d - 8});
        Box(s, c, Sprite::Circle())->raycastTarget = false;
        s->SetActive(false);
        return s;
    };
    milestone->locked = state("Locked", Color(0.22f, 0.24f, 0.3f, 1));
    milestone->unlocked = state("Unlocked", Color(1.f, 0.62f, 0.1f, 1));
    milestone->collected = state("Collected", Color(0.3f, 0.75f, 0.35f, 1));
    // Made after the state discs, so the picture stays on top whichever of them is active.
    Image* icon = Box(Node("BigIcon", go->transform(), {0.5f, 0.5f}, {0, 0}, {d * 0.55f, d * 0.55f}), Color::white());
    icon->set_preserveAspect(true);
    icon->raycastTarget = false;
    milestone->bigIcon = icon;
    Image* lock = Box(Node("SmallIcon", go->transform(), {1, 0}, {-6, 6}, {20, 20}), Color(0.9f, 0.9f, 0.95f, 1),
                      Sprite::RoundedRect(32, 6));
    lock->raycastTarget = false;
    milestone->smallIcon = lock;
    milestone->text = Label(Node("Requirement", go->transform(), {0.5f, 0}, {0, -14}, {80, 24}), "0", 18, Color::white());
    return go;
}

}  // namespace

GameObject* BuildTotalizer(Transform* canvas, RectTransform* rankTarget) {
    GameObject* root = Node("Totalizer", canvas, {0, 1}, {UI::Totalizer::Totalizer::SHOWN_X, -250}, {470, 118});
    // With the pivot on the left edge, SHOWN_X places that edge and not the middle of the 470-unit
    // panel.
    RectOf(root)->set_pivot({0, 0.5f});
    Box(Fill("Panel", root->transform()), PANEL, Sprite::RoundedRect());
    Label(Node("Title", root->transform(), {0.5f, 1}, {10, -18}, {440, 28}), T("TXT_MODE_EVENT"), 22, GOLD);
    Box(Node("ChestIcon", root->transform(), {0, 0.5f}, {32, -6}, {40, 40}), GOLD)
        ->set_sprite(ContentSprite("Event/Textures/vorl_icon_0.png"));

    GameObject* bar = Node("Bar", root->transform(), {0.5f, 0.5f}, {28, -4}, {370, 20});
    Box(bar, Color(0, 0, 0, 0.5f), Sprite::RoundedRect(32, 8));
    GameObject* fillObj = Fill("Fill", bar->transform());
    Image* fill = Box(fillObj, GOLD, Sprite::White());
    fill->raycastTarget = false;
    auto* slider = fillObj->AddComponent<Quobix::UI::QixSlider>();
    slider->initOnAwake = true;
    slider->slideDelay = 0;
    // Stretched over the bar, so milestones are placed relative to the bar's rectangle, and made
    // after the fill so that they cover it.
    GameObject* milestones = Fill("Milestones", bar->transform());

    auto* totalizer = root->AddComponent<UI::Totalizer::Totalizer>();
    totalizer->sliderFill = slider;
    totalizer->milestoneContainer = milestones->transform();
    totalizer->basicMilestoneTemplate = Prefab{"BasicMilestone", [](Transform* p) { return BuildMilestone(p, false); }};
    totalizer->fancyMilestoneTemplate = Prefab{"FancyMilestone", [](Transform* p) { return BuildMilestone(p, true); }};
    totalizer->expTarget = rankTarget;
    totalizer->currencyExplosionFromTransform = RectOf(Node("HeldFrom", root->transform(), {0.5f, 0}, {0, -120}, {10, 10}));
    // Repeats the anchor and offset of the bar, so the points land on its middle; move the two
    // together.
    totalizer->currencyExplosionToTransform = RectOf(Node("HeldTo", root->transform(), {0.5f, 0.5f}, {28, -4}, {10, 10}));

    // Last, over the bar and the milestones; the icons keep full opacity while they fly.
    auto* burst = CurrencyBurst("TotalizerBurst", root->transform(), 14, 0.03f);
    burst->set_sprite(ContentSprite("Event/Textures/vorl_icon_0.png"));
    totalizer->currencyExplosion = burst;
    root->SetActive(false);
    return root;
}

}  // namespace content
