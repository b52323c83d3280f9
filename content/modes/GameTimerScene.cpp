// The timed match's scene ("GameTimer"): the match manager, the follow camera with its
// grey-scale view, the see-through manager, and the match screen with every in-match
// display, the joystick, the game-over leaderboard and the revenge offer.
#include "content/BuildList.h"
#include "content/home/WheelScreen.h"
#include "content/match/VorlTemplate.h"
#include "content/modes/ModeScreens.h"
#include "content/scenes/SkinBanner.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/ObjectPool.h"
#include "game/match/CameraManager.h"
#include "game/match/CameraSmoothFollow.h"
#include "game/match/TransparencyManager.h"
#include "game/match/UICountdown.h"
#include "game/match/UICounter.h"
#include "game/match/UIDeath.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIFrenzyPanel.h"
#include "game/match/UIRawImageTextureOffsetAnim.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/defaultgame/GameManager.h"
#include "game/match/modes/defaultgame/UIGameOverTimer.h"
#include "game/match/modes/defaultgame/UIManager.h"
#include "game/ui/QixPressable.h"
#include "game/home/UIEventScore.h"
#include "game/home/Wheel.h"

using namespace engine;
using vorl::defaultgame::GameManager;
using vorl::defaultgame::UIGameOverTimer;
using vorl::defaultgame::UIManager;

namespace {

// Builds the timed match's scene in code: camera rig, match manager, and a canvas holding the
// match display, the death panel, the leaderboard, the revenge offer and the event widgets. The
// UIManager is the shared state, as each builder stores its widgets there and later ones look them
// up. BuildEventWidgets therefore has to run after BuildGameRoot, whose root and timer it uses,
// and after BuildGameOver, whose screen it searches for the event offer. Buttons reach their
// components through callbacks that test a Ref before calling.
constexpr int RANKING_LINES = 3;
// Number of rows built on the game-over screen. The seventh is centred at 50 - 52 * 6 = -262, so
// more rows would run further down towards the end buttons.
constexpr int LEADERBOARD_ROWS = 7;
// The match screens' building blocks, shared with the other modes' scenes.
using namespace content::modes;

void BuildGameRoot(UIManager* ui, Transform* canvas) {
    GameObject* root = Fill("GameRoot", canvas);
    ui->gameRoot = root;
    Transform* r = root->transform();

    // Kept in a local variable as well, because the indicators need the timer's object further
    // down.
    UITimer* timer = BuildTimer(r);
    GameObject* timerObj = timer->gameObject();
    ui->references.timer = timer;

    GameObject* kills = Node("KillCounter", r, {0, 1}, {0, 1}, {20, -30}, {200, 40}, {0, 1});
    auto* counter = kills->AddComponent<UICounter>();
    counter->countLocalizationLabel = "TXT_GAME_KILLS";
    counter->countText = Label(kills, "", 24, Color::white(), TextAnchor::MiddleLeft);
    ui->references.killCounter = counter;

    GameObject* rankingObj = Node("Ranking", r, {1, 1}, {1, 1}, {-10, -90}, {270, 160}, {1, 1});
    auto* ranking = rankingObj->AddComponent<UIRealTimeRankingTimer>();
    // Three lines at 0, -34 and -68.
    for (int i = 0; i < RANKING_LINES; ++i)
        ranking->rankingElements.emplace_back(RankingLine("Line" + std::to_string(i), rankingObj->transform(), -34.f * i));
    // Placed 8 units further than a fourth line would be, at -110, to set the local player apart
    // from the leaders.
    ranking->localPlayerElement = RankingLine("LocalLine", rankingObj->transform(), -34.f * RANKING_LINES - 8);
    ui->references.ranking = ranking;

    ui->references.floatingText = content::modes::BuildFloatingText(r);
    // Both are filled in by the call below through their addresses and start as null until then.
    UIRemainingTime* remaining = nullptr;
    UITimer* finalTimer = nullptr;
    BuildRemainingTimeAlerts(r, &remaining, &finalTimer);
    ui->references.remainingTimeAlert = remaining;
    ui->references.finalRemainingTimeAlert = finalTimer;
    ui->references.tutorial = BuildTutorial(r);

    // Takes the objects that names must keep off, so the timer, the kill counter and the ranking
    // have to exist by now. A new widget in the same area should join this list.
    ui->references.indicators = BuildIndicators(r, {timerObj, kills, rankingObj});

    GameObject* frenzy = Node("FrenzyPanel", r, {0, 1}, {0, 1}, {20, -70}, {200, 60}, {0, 1});
    auto* panel = frenzy->AddComponent<UIFrenzyPanel>();
    for (int i = 0; i < UIFrenzyPanel::KILL_ITEMS; ++i) {
        // The position is the circle's centre, so 14, half of its width, puts the first one flush
        // with the panel's left edge. The step of 34 leaves 6 units between circles.
        GameObject* item = Node("Kill" + std::to_string(i), frenzy->transform(), {0, 1}, {0, 1}, {14 + 34.f * i, -14},
                                {28, 28});
        UIFrenzyPanel::KillItem k;
        k.root = item;
        // Starts in the panel's own empty colour, which ties the look of an unearned kill to the
        // component and not to this scene.
        k.mark = Box(item, panel->emptyColor, Sprite::Circle());
        // The item is copied into the list, so root and mark have to be set before this line.
        panel->frenzyKillListItems.push_back(k);
    }
    GameObject* bar = Node("FrenzyBar", frenzy->transform(), {0, 0}, {0, 0}, {0, 0}, {200, 14}, {0, 0});
    bar->AddComponent<RawImage>()->set_color(Color(1, 0.3f, 0.2f, 1));
    panel->frenzyBarFill = bar->AddComponent<UIRawImageTextureOffsetAnim>();
    // Frenzy and chase mode share this one bar, so switching either object on or off affects both.
    panel->frenzyModeObject = bar;
    panel->chaseModeObject = bar;
    // The bar is hidden separately from the panel around it. Activating the panel alone shows the
    // kill circles but not the bar.
    bar->SetActive(false);
    frenzy->SetActive(false);
    ui->references.frenzyPanel = panel;

    ui->Joystick = BuildJoystick(r);
}

void BuildDeath(UIManager* ui, Transform* canvas) {
    GameObject* go = Fill("Death", canvas);
    auto* death = go->AddComponent<UIDeath>();
    // Anchored at 60% of the screen's height, so the panel sits a little above the middle.
    GameObject* content = Node("Content", go->transform(), {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {460, 260});
    // The group is on the content and not on the full-screen root, so fading it affects the panel
    // and its children only.
    death->contentGroup = content->AddComponent<CanvasGroup>();
    Box(content, PANEL, Sprite::RoundedRect());
    death->gameOver = Label(Node("Heading", content->transform(), {0.5f, 1}, {0.5f, 1}, {0, -50}, {440, 80}), "", 40,
                            Color::white());
    death->killerText = Label(Node("Killer", content->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {440, 40}),
                              "", 26, Color::white());
    death->revengeText = Label(Node("Revive", content->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {440, 40}),
                               T("TXT_GAME_REVIVE_BIGGER"), 26, ACCENT);
    // The button's callback captures this Ref and not the raw pointer, and an empty Ref turns the
    // click into nothing.
    Ref<UIDeath> d(death);
    death->rvRevivebutton = MakeButton("ReviveButton", content->transform(), {0, -90}, {260, 60}, T("TXT_GAME_REVIVE"),
                                       Color(0.2f, 0.75f, 0.3f, 1), [d] {
                                           if (d) d->CALLBACK_WatchRVToRevive();
                                       })->gameObject();
    // Hidden once it is fully built; the death screen has to be activated before it can show.
    go->SetActive(false);
    ui->references.death = death;
}

void BuildGameOver(UIManager* ui, Transform* canvas) {
    GameObject* root = Fill("GameOver", canvas);
    auto* board = root->AddComponent<UIGameOverTimer>();
    // Begins fully transparent, unlike the dark backgrounds of the other modes' result screens, so
    // it darkens the match only once its alpha is raised.
    board->background = Box(root, Color(0, 0, 0, 0));
    // Sized so that the longest title ("swallowed") fits the portrait screen.
    board->title = Label(Node("Title", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {500, 70}), "", 42,
                         ACCENT);
    for (int i = 0; i < LEADERBOARD_ROWS; ++i) {
        // Rows are 46 high and 52 apart, which leaves 6 units between them: the first is centred
        // at 50, the second at -2.
        GameObject* row = Node("Row" + std::to_string(i), root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                               {0, 50.f - 52.f * i}, {480, 46});
        UIGameOverTimer::GameOverRank r;
        r.canvasGroup = row->AddComponent<CanvasGroup>();
        // A dark plate under every row, so names in dark skin colours (lightened to read)
        // stand out over the city; the user's row is framed in the accent colour.
        GameObject* local = Fill("LocalBackground", row->transform());
        // Grows the accent box by 5 units beyond the row on each side. The plate added next covers
        // the row itself, so only a 5 unit frame stays visible, and it still fits in the 6 unit
        // gap between rows.
        local->GetComponent<RectTransform>()->set_offsetMin({-5, -5});
        local->GetComponent<RectTransform>()->set_offsetMax({5, 5});
        Box(local, ACCENT, Sprite::RoundedRect());
        Box(Fill("Plate", row->transform()), Color(0.06f, 0.07f, 0.11f, 0.92f), Sprite::RoundedRect());
        r.localPlayerBackground = local;
        // The place is fixed by the row's index, so the text is written once here and not kept in
        // r. Whoever fills the board has to supply the players already in order.
        Label(Node("Place", row->transform(), {0, 0.5f}, {0, 0.5f}, {30, 0}, {40, 40}), std::to_string(i + 1), 26,
              Color::white());
        r.pseudoText = Label(Node("Pseudo", row->transform(), {0, 0.5f}, {0, 0.5f}, {60, 0}, {200, 40}, {0, 0.5f}), "",
                             24, Color::white(), TextAnchor::MiddleLeft);
        // Score and stars are anchored to the row's right edge and aligned right, so their last
        // digits line up from row to row whatever the length.
        r.scoreText = Label(Node("Score", row->transform(), {1, 0.5f}, {1, 0.5f}, {-110, 0}, {130, 40}, {1, 0.5f}), "",
                            24, Color::white(), TextAnchor::MiddleRight);
        GameObject* star = Node("StarIcon", row->transform(), {1, 0.5f}, {1, 0.5f}, {-70, 0}, {28, 28});
        Box(star, Color(1, 0.84f, 0, 1), Sprite::Circle());
        r.starIcon = star;
        r.starText = Label(Node("Stars", row->transform(), {1, 0.5f}, {1, 0.5f}, {-14, 0}, {50, 40}, {1, 0.5f}), "", 24,
                           Color(1, 0.84f, 0, 1), TextAnchor::MiddleRight);
        // Stores a copy, so each field of r must be set above this line.
        board->ranks.push_back(r);
    }
    Ref<UIManager> u(ui);
    // The leaderboard has its own step after the continue button, so this mode passes a callback
    // to the shared builder, which the other two modes do not.
    const EndButtons buttons = BuildEndButtons(ui, root->transform(), -360, -300, [u] {
        if (u) u->CALLBACK_Button_AfterLeaderBoard();
    });
    board->continueGroup = buttons.continueGroup;
    board->continueNormalObject = buttons.continueNormal;
    board->continueRVObject = buttons.continueRewarded->gameObject();
    // Looks up the label among the button's children, so that the board can change its wording.
    board->doubleRewardButtonText = buttons.continueRewarded->GetComponentInChildren<Text>();
    board->eventGroup = buttons.eventGroup;
    Button* evButton = buttons.eventButton;
    // The component goes on the button's own object and so can be added only after the button
    // exists. That is why the click is subscribed below and not passed in at creation.
    auto* optIn = evButton->gameObject()->AddComponent<vorl::defaultgame::UIEventGameModeButton>();
    optIn->button = evButton;
    Ref<vorl::defaultgame::UIEventGameModeButton> o(optIn);
    evButton->onClick.Subscribe([o] {
        if (o) o->OnClick();
    });
    ui->references.gameOverObject = root;
    ui->references.gameOver = board;

    // A separate child of the canvas, not of the game-over root, so the two can be shown
    // independently.
    GameObject* revenge = Fill("Revenge", canvas);
    Box(revenge, Color(0, 0, 0, 0.7f));
    GameObject* panel = Node("Panel", revenge->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {480, 360});
    Box(panel, PANEL, Sprite::RoundedRect());
    Text* text = Label(Node("Text", panel->transform(), {0.5f, 1}, {0.5f, 1}, {0, -90}, {440, 140}), "", 26,
                       Color::white());
    // The text is empty here and set later; wrapping keeps a long sentence inside the 440 unit
    // width instead of running past the panel.
    text->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    ui->references.RevengeText = text;
    MakeButton("Accept", panel->transform(), {0, -60}, {300, 70}, T("TXT_GAME_REVENGE"), Color(0.9f, 0.25f, 0.3f, 1), [u] {
        if (u) u->CALLBACK_Button_Revenge();
    });
    // The button's colour has zero alpha, so only its label shows and declining looks less
    // prominent than accepting.
    MakeButton("Decline", panel->transform(), {0, -140}, {200, 40}, T("TXT_GAME_NO_THANKS"), Color(0, 0, 0, 0), [u] {
        if (u) u->CALLBACK_BUTTON_ReloadGame();
    });
    ui->references.Revenge = revenge;
}

// The event match's chest counter, its eaten-chest celebration and the game-over button
// that ends a run of event matches.
void BuildEventWidgets(UIManager* ui, Transform* canvas) {
    // Falls back to the canvas if there is no game root, so the counter is still built, but it
    // would then not hide together with the match display.
    GameObject* root = ui->gameRoot.get();
    Transform* r = root ? root->transform() : canvas;
    GameObject* scoreObj = Node("EventScore", r, {0.5f, 1}, {0.5f, 1}, {0, -40}, {160, 44});
    Box(scoreObj, Color(0.35f, 0.2f, 0.05f, 0.85f), Sprite::RoundedRect());
    GameObject* icon = Node("Chest", scoreObj->transform(), {0, 0.5f}, {0, 0.5f}, {26, 0}, {34, 34});
    Box(icon, Color(1, 0.8f, 0.1f, 1), Sprite::RoundedRect());
    auto* score = scoreObj->AddComponent<vorl::battleroyalegame::UIEventScore>();
    score->txtChestCount = Label(Fill("Count", scoreObj->transform()), "X 0", 28, Color::white());
    // The timer is registered with the counter if there is one; without it the list simply gets no
    // entry from here.
    if (UITimer* timer = ui->references.timer.get()) score->onScreenMoveUI.emplace_back(timer->gameObject());
    ui->references.eventScore = scoreObj;

    // This small holder stays active while the glow and the chest below start hidden, so the
    // celebration component can switch them on itself. The glow is created first and so lies
    // behind the chest.
    GameObject* eat = Node("EatChest", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* celebration = eat->AddComponent<UIEventEatChest>();
    GameObject* glow = Node("Glow", eat->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {260, 260});
    Box(glow, Color(1, 0.9f, 0.4f, 0.6f), Sprite::Circle());
    GameObject* chest = Node("Chest", eat->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 110});
    Box(chest, Color(1, 0.75f, 0.1f, 1), Sprite::RoundedRect());
    glow->SetActive(false);
    chest->SetActive(false);
    celebration->RotatingImage = glow;
    celebration->Chest = chest;
    // The event counter's rectangle is the target, which is why the counter is built before the
    // celebration.
    celebration->Target = scoreObj->GetComponent<RectTransform>();

    // The opt-out belongs to the event offer: it shows and hides with it, under its button.
    GameObject* over = ui->references.gameOverObject.get();
    // The offer is found by its name under the game-over root. If the screen is absent or that
    // child is renamed, the opt-out button is left out without an error.
    if (Transform* offer = over ? over->transform()->Find("EventMode") : nullptr) {
        // Created with an empty callback, because the component that handles the click is added to
        // this very button afterwards.
        Button* optOut = MakeButton("EventOptOut", offer, {0, -60}, {240, 40}, T("TXT_GAME_NO_THANKS"),
                                    Color(0, 0, 0, 0), [] {});
        auto* button = optOut->gameObject()->AddComponent<UI::UIEventOptOutButton>();
        Ref<UI::UIEventOptOutButton> b(button);
        optOut->onClick.Subscribe([b] {
            if (b) b->OnClick();
        });
    }
}

void BuildGameTimer(Scene&) {
    content::modes::BuildCameraRig();

    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->references.vorlTemplate = content::match::VorlTemplate();
    // Only this mode gives its manager frenzy and chase skins; the template itself is the same as
    // in the other modes.
    manager->references.playerFrenzyModeSkin = content::skins::PlayerFrenzyModeSkin();
    manager->references.playerChaseModeSkin = content::skins::PlayerChaseModeSkin();
    manager->references.opponentChaseModeSkin = content::skins::OpponentChaseModeSkin();

    // The match screen.
    Transform* c = BuildCanvas();
    auto* ui = c->gameObject()->AddComponent<UIManager>();

    BuildGameRoot(ui, c);
    ui->references.countdown = BuildCountdown(c);
    BuildDeath(ui, c);
    BuildGameOver(ui, c);
    BuildEventWidgets(ui, c);
    content::screens::AddSkinBanner(c);
    ui->references.loading = BuildLoading(c);

    // Half time and the extra-time offer, shared with the speed run.
    Text* halfTimeCount = nullptr;
    // Returns the panel and hands back its count text through the last argument, so the text is
    // stored after the call.
    ui->references.HalfTime = content::modes::BuildHalfTime(ui, c, &halfTimeCount);
    ui->references.HalfTimeText = halfTimeCount;
    content::modes::BuildExtraTime(ui, c);

    // Added after the other children of the canvas. Later siblings are drawn over earlier ones, as
    // the plate over its accent box relies on, so a screen added below this line would lie on top.
    BuildBlackScreen(ui, c);

    // The prize wheel of an event match's end, over the game-over screen.
    ui->references.wheel = content::BuildWheel(10);
}

// Registers the builder during static initialisation, so the scene is known by its name and number
// without a call from this file.
content::SceneEntry gameTimer(2, "GameTimer", BuildGameTimer);

}  // namespace
