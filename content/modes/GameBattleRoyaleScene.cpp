// The battle royale's scene ("GameBattleRoyale"): the match manager, the camera rig and
// the match screen with the level ranking, the vorls-left and kill counters, the
// indicators, the joystick and the result screen.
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
#include "game/match/UICountdown.h"
#include "game/match/UICounter.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/battleroyalegame/GameManager.h"
#include "game/match/modes/battleroyalegame/UIGameOverBattleRoyale.h"
#include "game/match/modes/battleroyalegame/UIManager.h"

using namespace engine;
using namespace content::modes;
using vorl::battleroyalegame::GameManager;
using vorl::battleroyalegame::UIGameOverBattleRoyale;
using vorl::battleroyalegame::UIManager;

namespace {

// Builds the battle royale scene's object tree in code and registers the function that does so.
// BuildGameBattleRoyale makes the camera rig and the GameManager, then one canvas whose UIManager
// is passed on to the section builders. Those create the widgets, fill their fields and store them
// in the UIManager, so that shared object is how the match code reaches them. Order matters inside
// BuildGameRoot, where the indicators read back the counters stored a few lines earlier.
constexpr int RANKING_LINES = 5;

// Anchor and pivot are both the parent's top left corner, so pos counts from there and a negative
// y moves the counter down. The label is stored as a localization key, not as translated text, and
// the text itself starts empty.
UICounter* Counter(const std::string& name, Transform* parent, Vector2 pos, const char* label) {
    GameObject* go = Node(name, parent, {0, 1}, {0, 1}, pos, {240, 40}, {0, 1});
    auto* counter = go->AddComponent<UICounter>();
    counter->countLocalizationLabel = label;
    counter->countText = Label(go, "", 24, Color::white(), TextAnchor::MiddleLeft);
    return counter;
}

void BuildGameRoot(UIManager* ui, Transform* canvas) {
    GameObject* root = Fill("GameRoot", canvas);
    ui->gameRoot = root;
    Transform* r = root->transform();
    ui->references.playerCounter = Counter("PlayerCounter", r, {40, -90}, "TXT_GAME_PLAYERS");
    // Sits 40 units under the player counter, which is also the height of a counter, so the two
    // touch without overlapping.
    ui->references.killCounter = Counter("KillCounter", r, {40, -130}, "TXT_GAME_KILLS");

    GameObject* rankingObj = Node("Ranking", r, {1, 1}, {1, 1}, {-30, -170}, {270, 220}, {1, 1});
    auto* ranking = rankingObj->AddComponent<UIRealTimeRankingBattleRoyale>();
    // Each line is 34 units below the one before: 0, -34, -68, -102 and -136 for the five lines.
    for (int i = 0; i < RANKING_LINES; ++i)
        ranking->rankingElements.emplace_back(RankingLine("Line" + std::to_string(i), rankingObj->transform(), -34.f * i));
    // The local player's own line comes after the last ranked one with 8 units of extra space, at
    // -34 * 5 - 8 = -178. It is kept outside rankingElements.
    ranking->localPlayerElement = RankingLine("LocalLine", rankingObj->transform(), -34.f * RANKING_LINES - 8);
    ui->references.ranking = ranking;

    ui->references.floatingText = BuildFloatingText(r);
    ui->references.tutorial = BuildTutorial(r);
    // Names keep off the counters and the ranking.
    ui->references.indicators =
        BuildIndicators(r, {ui->references.playerCounter->gameObject(), ui->references.killCounter->gameObject(), rankingObj});
    ui->Joystick = BuildJoystick(r);
}

void BuildGameOver(UIManager* ui, Transform* canvas) {
    GameObject* root = Fill("GameOver", canvas);
    auto* over = root->AddComponent<UIGameOverBattleRoyale>();
    Box(root, Color(0, 0, 0, 0.7f));
    over->background = root->AddComponent<CanvasGroup>();
    over->title = Label(Node("Title", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {500, 70}), "", 40, ACCENT);
    over->killerText = Label(Node("Killer", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {500, 40}), "", 28,
                             Color::white());
    // Lets formatting tags in the killer text act as formatting instead of being shown as
    // characters.
    over->killerText->set_supportRichText(true);
    over->rankText = Label(Node("Place", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 70}), "", 35,
                           Color::white());
    const RewardStars stars = BuildRewardStars(root->transform(), "Stars", {-40, -40}, {60, -40}, {100, 50}, "");
    BindResultBlocks(over, stars, BuildEndButtons(ui, root->transform(), -300, -200));
    ui->references.gameOverObject = root;
    ui->references.gameOver = over;
}

void BuildGameBattleRoyale(Scene&) {
    BuildCameraRig();
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Called without an argument, so the ring around the hole keeps the default blue rim.
    manager->references.vorlTemplate = content::match::VorlTemplate();

    Transform* c = BuildCanvas();
    auto* ui = c->gameObject()->AddComponent<UIManager>();
    BuildGameRoot(ui, c);
    ui->references.countdown = BuildCountdown(c);
    BuildGameOver(ui, c);
    content::screens::AddSkinBanner(c);
    ui->references.loading = BuildLoading(c);
    BuildBlackScreen(ui, c);
}

// Being at namespace scope, this is constructed during static initialisation and passes the build
// function on; nothing else in the file refers to that function.
content::SceneEntry gameBattleRoyale(3, "GameBattleRoyale", BuildGameBattleRoyale);

}  // namespace
