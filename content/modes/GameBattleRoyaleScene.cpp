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

constexpr int RANKING_LINES = 5;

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
    ui->references.killCounter = Counter("KillCounter", r, {40, -130}, "TXT_GAME_KILLS");

    GameObject* rankingObj = Node("Ranking", r, {1, 1}, {1, 1}, {-30, -170}, {270, 220}, {1, 1});
    auto* ranking = rankingObj->AddComponent<UIRealTimeRankingBattleRoyale>();
    for (int i = 0; i < RANKING_LINES; ++i)
        ranking->rankingElements.emplace_back(RankingLine("Line" + std::to_string(i), rankingObj->transform(), -34.f * i));
    ranking->localPlayerElement = RankingLine("LocalLine", rankingObj->transform(), -34.f * RANKING_LINES - 8);
    ui->references.ranking = ranking;

    ui->references.floatingText = BuildFloatingText(r);
    GameObject* tutorialObj = Node("Tutorial", r, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {480, 60});
    auto* tutorial = tutorialObj->AddComponent<UITutorial>();
    tutorial->content = tutorialObj->AddComponent<CanvasGroup>();
    Label(tutorialObj, T("TXT_GAME_TUTORIAL"), 24, Color::white());
    ui->references.tutorial = tutorial;
    ui->references.indicators = BuildIndicators(r);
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
    over->killerText->set_supportRichText(true);
    over->rankText = Label(Node("Place", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {500, 70}), "", 35,
                           Color::white());
    GameObject* star = Node("StarIcon", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, -40}, {48, 48});
    Box(star, Color(1, 0.84f, 0, 1), Sprite::Circle());
    over->rewardImage = star;
    over->rewardText = Label(Node("Stars", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {60, -40}, {100, 50}), "", 40,
                             Color(1, 0.84f, 0, 1), TextAnchor::MiddleLeft);
    Ref<UIManager> u(ui);
    GameObject* cont = Node("Continue", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {480, 160});
    over->continueGroup = cont->AddComponent<CanvasGroup>();
    over->continueNormalObject = MakeButton("ContinueButton", cont->transform(), {0, 0}, {300, 70}, T("TXT_GAME_CONTINUE"),
                                            Color(0.2f, 0.55f, 1, 1), [u] {
                                                if (u) u->CALLBACK_BUTTON_ReloadGame();
                                            })->gameObject();
    Button* rv = MakeButton("ContinueRVButton", cont->transform(), {0, 0}, {300, 70}, "REWARD X2", Color(0.2f, 0.75f, 0.3f, 1),
                            [u] {
                                if (u) u->CALLBACK_BUTTON_ReloadGameWithRewarded();
                            });
    MakeButton("NoThanks", rv->transform(), {0, -60}, {200, 40}, T("TXT_GAME_NO_THANKS"), Color(0, 0, 0, 0), [u] {
        if (u) u->CALLBACK_BUTTON_ReloadGame();
    });
    over->continueRVObject = rv->gameObject();
    GameObject* ev = Node("EventMode", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {480, 80});
    over->eventGroup = ev->AddComponent<CanvasGroup>();
    MakeButton("EventButton", ev->transform(), {0, 0}, {340, 70}, T("TXT_GAME_EVENT_MODE"), Color(1, 0.75f, 0.1f, 1), [u] {
        if (u) u->CALLBACK_BUTTON_ReloadGameWithEventGameMode();
    });
    ui->references.gameOverObject = root;
    ui->references.gameOver = over;
}

void BuildGameBattleRoyale(Scene&) {
    BuildCameraRig();
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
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

content::SceneEntry gameBattleRoyale(3, "GameBattleRoyale", BuildGameBattleRoyale);

}  // namespace
