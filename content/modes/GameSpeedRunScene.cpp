// The speed run's scene ("GameSpeedRun"): the match manager, the camera rig and the
// match screen with the clock, the progress bar, the alerts, the half-time and
// extra-time panels, the joystick and the result screen with its star tiers.
#include "content/BuildList.h"
#include "content/match/VorlTemplate.h"
#include "content/modes/ModeScreens.h"
#include "content/scenes/SkinBanner.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UICountdown.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/speedrungame/GameManager.h"
#include "game/match/modes/speedrungame/SpeedRunRules.h"
#include "game/match/modes/speedrungame/UIGameOverSpeedRun.h"
#include "game/match/modes/speedrungame/UIManager.h"
#include "game/match/modes/speedrungame/UIProgressionSpeedRun.h"

using namespace engine;
using namespace content::modes;
using vorl::speedrungame::GameManager;
using vorl::speedrungame::SpeedRunRules;
using vorl::speedrungame::UIGameOverSpeedRun;
using vorl::speedrungame::UIManager;
using vorl::speedrungame::UIProgressionSpeedRun;

namespace {

// Builds the speed run scene's object tree in code, with the match display and the result screen
// under one canvas. BuildGameSpeedRun creates the GameManager and then the UIManager, and the
// section builders store their widgets in the latter's references. Bar makes the progress bar for
// both the match display and the result screen: a rounded back with a horizontally filled image
// inside, returned empty so that its owner can raise the fill amount. The result screen also turns
// the tables of SpeedRunRules into a row of tiles, one for each star tier.
Image* Bar(GameObject* go, const Color& back, const Color& fill) {
    Box(go, back, Sprite::RoundedRect());
    Image* f = Box(Fill("Fill", go->transform()), fill, Sprite::White());
    f->set_type(Image::Type::Filled);
    f->set_fillMethod(Image::FillMethod::Horizontal);
    f->set_fillAmount(0);
    return f;
}

void BuildGameRoot(UIManager* ui, Transform* canvas) {
    GameObject* root = Fill("GameRoot", canvas);
    ui->gameRoot = root;
    Transform* r = root->transform();

    ui->references.timer = BuildTimer(r);

    GameObject* progress = Node("Progression", r, {0.5f, 1}, {0.5f, 1}, {0, -110}, {420, 70});
    auto* bar = progress->AddComponent<UIProgressionSpeedRun>();
    bar->progressionImage = Bar(Node("Bar", progress->transform(), {0.5f, 1}, {0.5f, 1}, {0, -10}, {420, 26}),
                                Color(0, 0, 0, 0.5f), Color(0.2f, 0.6f, 1.f, 1));
    // The two texts share the bottom edge of the 420 unit wide panel. This one takes 200 units
    // from the left corner and the best score 220 from the right, so together they fill the width
    // exactly; widening one means narrowing the other.
    bar->currentScoreText = Label(Node("Current", progress->transform(), {0, 0}, {0, 0}, {0, 12}, {200, 30}, {0, 0.5f}),
                                  "0.00%", 22, Color::white(), TextAnchor::MiddleLeft);
    bar->bestScoreText = Label(Node("Best", progress->transform(), {1, 0}, {1, 0}, {0, 12}, {220, 30}, {1, 0.5f}), "", 20,
                               Color(1, 0.84f, 0, 1), TextAnchor::MiddleRight);
    ui->references.progression = bar;

    ui->references.floatingText = BuildFloatingText(r);

    // Output parameters of BuildRemainingTimeAlerts. They start as null, so the references below
    // never receive an uninitialised pointer.
    UIRemainingTime* remaining = nullptr;
    UITimer* finalTimer = nullptr;
    BuildRemainingTimeAlerts(r, &remaining, &finalTimer);
    ui->references.remainingTimeAlert = remaining;
    ui->references.finalRemainingTimeAlert = finalTimer;

    ui->references.tutorial = BuildTutorial(r);
    ui->Joystick = BuildJoystick(r);
}

void BuildGameOver(UIManager* ui, Transform* canvas) {
    GameObject* root = Fill("GameOver", canvas);
    auto* over = root->AddComponent<UIGameOverSpeedRun>();
    Box(root, Color(0, 0, 0, 0.75f));
    over->background = root->AddComponent<CanvasGroup>();
    over->title = Label(Node("Title", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {500, 70}),
                        T("TXT_GAME_OVER_TIME_OUT"), 52, ACCENT);
    Label(Node("Caption", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {500, 30}), T("TXT_GAME_PROGRESS"), 22,
          Color::white());
    // The same empty bar as in the match, a little wider and with a white fill.
    over->progressionImage = Bar(Node("Bar", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {440, 34}),
                                 Color(1, 1, 1, 0.15f), Color::white());
    over->progressionText = Label(Node("Percent", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 55}, {300, 50}),
                                  "0.00%", 40, Color::white());
    // The tiers from the lowest (left, bottom) to the top one, each with its threshold and stars.
    for (int slot = 0; slot < UIGameOverSpeedRun::TIERS; ++slot) {
        // Turns the screen position into a table index running the other way, because the tables
        // hold the top tier first. Slot 0 reads the last entry and the last slot reads entry 0.
        const int tier = UIGameOverSpeedRun::TIERS - slot - 1;
        // Tiles are 48 wide and 52.3 apart, which leaves a gap of 4.3. Slot 1 is at -130.7, and a
        // row of eight would end at 183.1, so it would be centred on the screen. Another number of
        // tiers needs another start or step.
        const float x = -183.f + 52.3f * static_cast<float>(slot);
        // The tile pulses and takes the user's colour; its texts sit above it and stay readable.
        GameObject* t = Node("Tier" + std::to_string(slot), root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -30}, {48, 76});
        Box(t, Color(0.35f, 0.35f, 0.4f, 1), Sprite::RoundedRect());
        // A sibling of the tile at the same place and size, not its child; as a child it would be
        // scaled along with the tile.
        GameObject* texts = Node("TierText" + std::to_string(slot), root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {x, -30},
                                 {48, 76});
        // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest whole percent:
        // a product of 28.99 shows 29%, not 28%.
        Label(Node("Threshold", texts->transform(), {0.5f, 1}, {0.5f, 1}, {0, -16}, {48, 24}),
              std::to_string(static_cast<int>(SpeedRunRules::STAR_REWARD_THRESHOLD_TABLE[tier] * 100.f + 0.5f)) + "%", 15,
              Color::white());
        Label(Node("Stars", texts->transform(), {0.5f, 0}, {0.5f, 0}, {0, 20}, {48, 28}),
              std::to_string(SpeedRunRules::STAR_REWARD_TABLE[tier]), 20, Color(1, 0.84f, 0, 1));
        // Only the tile is added, in slot order, so index 0 is the lowest tier while index 0 of
        // the tables is the highest.
        over->scaleObjects.emplace_back(t->transform());
    }
    const RewardStars stars = BuildRewardStars(root->transform(), "Reward", {-40, -120}, {80, -120}, {120, 50}, "0");
    // Needs the stars and the end buttons together, so this call comes after the other result
    // widgets are in place.
    BindResultBlocks(over, stars, BuildEndButtons(ui, root->transform(), -300, -200));
    ui->references.gameOverObject = root;
    ui->references.gameOver = over;
}

void BuildGameSpeedRun(Scene&) {
    BuildCameraRig();
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->references.vorlTemplate = content::match::VorlTemplate();

    Transform* c = BuildCanvas();
    auto* ui = c->gameObject()->AddComponent<UIManager>();
    BuildGameRoot(ui, c);
    ui->references.countdown = BuildCountdown(c);
    // Filled in by BuildHalfTime, so it can be stored only after that call; the panel itself is
    // the return value.
    Text* count = nullptr;
    ui->references.HalfTime = BuildHalfTime(ui, c, &count);
    ui->references.HalfTimeText = count;
    ui->extraTimePanel = BuildExtraTime(ui, c);
    BuildGameOver(ui, c);
    content::screens::AddSkinBanner(c);
    ui->references.loading = BuildLoading(c);
    BuildBlackScreen(ui, c);
}

// The match scenes register under different numbers: 2 for the timed match, 3 for the battle
// royale and 4 here.
content::SceneEntry gameSpeedRun(4, "GameSpeedRun", BuildGameSpeedRun);

}  // namespace
