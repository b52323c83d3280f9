// "JunkyardScene", the pile-up screen of the currency variant: the mass of the last match
// as a pile of junk in the map's theme (city, pirate, sci-fi; small and big), the player's
// vorl above it, the bar toward the next skin, the smash, double, decline and continue
// buttons, and the pop-up of an unlocked skin.
#include <cmath>

#include "content/BuildList.h"
#include "content/scenes/ScreenBuilder.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/motion/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/App.h"
#include "game/foundation/PreloadCheck.h"
#include "game/home/JunkyardAnimationGroup.h"
#include "game/home/JunkyardUI.h"

using namespace engine;
using namespace content::screens;

namespace {

constexpr int JUNKYARD_SCENE = 5;
// Where the pile rests and how far it goes up into the vorl, in canvas units.
constexpr float PILE_Y = -40, VORL_Y = 190;

struct Theme {
    const char* name;
    Color colors[4];
};

const Theme CITY{"CityJunk", {{0.55f, 0.58f, 0.64f, 1}, {0.85f, 0.3f, 0.25f, 1}, {0.3f, 0.45f, 0.75f, 1}, {0.9f, 0.8f, 0.35f, 1}}};
const Theme PIRATE{"PirateJunk", {{0.5f, 0.32f, 0.18f, 1}, {0.72f, 0.5f, 0.28f, 1}, {1.f, 0.8f, 0.2f, 1}, {0.25f, 0.2f, 0.18f, 1}}};
const Theme SCIFI{"SciFiJunk", {{0.35f, 0.9f, 0.95f, 1}, {0.6f, 0.35f, 0.9f, 1}, {0.8f, 0.85f, 0.9f, 1}, {0.2f, 0.25f, 0.4f, 1}}};

// A mound of pieces: rows narrowing to the top, each piece turned a little.
GameObject* Pile(const std::string& name, Transform* parent, const Theme& theme, int rows, float piece) {
    GameObject* pile = Node(name, parent, {0.5f, 0.5f}, {0, 0}, {rows * piece, rows * piece * 0.7f});
    int n = 0;
    for (int row = 0; row < rows; ++row) {
        const int count = rows - row;
        for (int i = 0; i < count; ++i, ++n) {
            const float x = (i - (count - 1) * 0.5f) * piece * 0.9f + ((n * 37) % 11 - 5) * 1.5f;
            const float y = -rows * piece * 0.3f + row * piece * 0.62f;
            const bool round = n % 3 == 1;
            GameObject* bit = Node("Piece", pile->transform(), {0.5f, 0.5f}, {x, y},
                                   {piece * (round ? 0.8f : 1.f), piece * (round ? 0.8f : 0.7f)});
            Box(bit, theme.colors[n % 4], round ? Sprite::Circle() : Sprite::RoundedRect());
            bit->transform()->set_localEulerAngles({0, 0, static_cast<float>((n * 53) % 70 - 35)});
        }
    }
    return pile;
}

JunkyardAnimationGroup* Group(Transform* parent, const Theme& theme) {
    GameObject* go = Node(theme.name, parent, {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto* group = go->AddComponent<JunkyardAnimationGroup>();
    group->_smallAnim = Pile("Small", go->transform(), theme, 4, 48);
    group->_bigAnim = Pile("Big", go->transform(), theme, 6, 52);
    return group;
}

// The pile sways while it waits, goes up into the vorl on "JunkFall" and once more, as a
// copy, on "JunkClone"; its events show the smash button and shake the device.
std::shared_ptr<AnimatorController> PileController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "JunkPile";
    c->defaultState = "Idle";
    AnimatorState idle{.name = "Idle", .bobHeight = 6, .bobRate = 0.6f};
    idle.events = {{0.3f, "ANIMCALLBACK_StrongVibrate"}, {0.8f, "ANIMCALLBACK_ShowSmashIt"}};
    AnimatorState fall{.name = "Fall"};
    fall.moveBy = {0, VORL_Y - PILE_Y, 0};
    fall.scaleTo = 0;
    fall.moveSeconds = 1.2f;
    fall.events = {{0.1f, "ANIMCALLBACK_Vibrate"}, {1.2f, "ANIMCALLBACK_StrongVibrate"}};
    AnimatorState clone = fall;
    clone.name = "Clone";
    c->states = {idle, fall, clone};
    c->transitions = {{.to = "Fall", .trigger = "JunkFall"}, {.to = "Clone", .trigger = "JunkClone"}};
    return c;
}

void BuildJunkyard(Scene&) {
    // First, so that this scene opened on its own goes to the boot scene.
    GameObject::Create("PreloadCheck")->AddComponent<PreloadCheck>();
    GameObject::Create("App")->AddComponent<App>();
    content::skins::AddSkinManager();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->backgroundColor = Color(0.14f, 0.16f, 0.26f, 1);
    camObj->transform()->set_position({0, 0, -10});
    // The player's vorl, drawn with its skin's icon and colour, above the pile.
    GameObject* vorlObj = GameObject::Create("TopVorl");
    vorlObj->transform()->set_position({0, VORL_Y / 96.f, 0});
    vorlObj->transform()->set_localScale({1.6f, 1.6f, 1});
    auto* topVorl = vorlObj->AddComponent<SpriteRenderer>();
    topVorl->set_sprite(Sprite::Circle(128));
    topVorl->set_color(Color::black());

    GameObject* canvasObj = ScreenCanvas("JunkyardCanvas");
    Transform* canvas = canvasObj->transform();
    GameObject* uiObj = GameObject::Create("JunkyardUI", canvas);
    auto* ui = uiObj->AddComponent<JunkyardUI>();
    ui->_topVorl = topVorl;

    Label(Node("Title", canvas, {0.5f, 1}, {0, -70}, {500, 50}), T("TXT_PILE_UP_TITLE"), 34, ACCENT);
    GameObject* counter = Node("CurrencyCounter", canvas, {0.5f, 1}, {0, -130}, {260, 64});
    Box(counter, PANEL, Sprite::RoundedRect());
    ui->_currencyCounter = Label(Fill("Amount", counter->transform()), "0K", 36, Color::white());

    // The bar toward the next skin, with its icon.
    GameObject* bar = Node("SkinUnlockBar", canvas, {0.5f, 1}, {0, -215}, {420, 70});
    Label(Node("Label", bar->transform(), {0, 1}, {110, 8}, {200, 24}), T("TXT_NEXT_SKIN"), 18, Color::white());
    GameObject* back = Node("Bar", bar->transform(), {0.5f, 0.5f}, {-35, 0}, {320, 30});
    Box(back, Color(0, 0, 0, 0.5f), Sprite::RoundedRect());
    Image* fill = Box(Fill("Fill", back->transform()), ACCENT, Sprite::White());
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    ui->_skinFillImage = fill;
    ui->_nextSkinUnlock = Box(Node("NextSkin", bar->transform(), {1, 0.5f}, {-35, 0}, {64, 64}), Color::white(), Sprite::Circle());
    ui->_skinUnlockBar = bar;

    // The piles, all under the one animator.
    GameObject* pile = Node("JunkPile", canvas, {0.5f, 0.5f}, {0, PILE_Y}, {420, 320});
    auto* anim = pile->AddComponent<Animator>();
    anim->SetController(PileController());
    ui->_junkAnim = anim;
    ui->_CityAnim = Group(pile->transform(), CITY);
    ui->_PirateAnim = Group(pile->transform(), PIRATE);
    ui->_SciFiAnim = Group(pile->transform(), SCIFI);

    Ref<JunkyardUI> u(ui);
    Button* smash = MakeButton("SmashButton", canvas, {0.5f, 0}, {0, 190}, {300, 96}, T("TXT_SMASH_IT"), ACCENT, [u] {
        if (u) u->CALLBACK_SmashItClick();
    });
    smash->GetComponentInChildren<Text>()->set_fontSize(38);
    smash->gameObject()->SetActive(false);
    ui->_smashButton = smash->gameObject();
    Button* twice = MakeButton("DoubleButton", canvas, {0.5f, 0}, {0, 200}, {300, 90}, T("TXT_DOUBLE_IT"),
                               Color(0.3f, 0.75f, 0.35f, 1), [u] {
                                   if (u) u->CALLBACK_DoubleGold();
                               });
    Box(Node("Video", twice->transform(), {0, 0.5f}, {36, 0}, {36, 28}), Color::white(), Sprite::RoundedRect(32, 6));
    ui->_duplicateButton = twice->gameObject();
    Button* decline = MakeButton("NoThanksButton", canvas, {0.5f, 0}, {0, 110}, {220, 56}, T("TXT_GAME_NO_THANKS"),
                                 Color(0, 0, 0, 0.35f), [u] {
                                     if (u) u->CALLBACK_NoThanks();
                                 });
    ui->_noThanksButton = decline->gameObject();

    // The unlock pop-up: the new skin's icon, large and in the corner badge.
    GameObject* popup = Node("SkinUnlockPopup", canvas, {0.5f, 0.5f}, {0, 20}, {380, 360});
    Box(popup, PANEL, Sprite::RoundedRect());
    Label(Node("Title", popup->transform(), {0.5f, 1}, {0, -45}, {340, 50}), T("TXT_SKIN_UNLOCKED"), 34, ACCENT);
    ui->_skinUnlockPopup.emplace_back(
        Box(Node("SkinIcon", popup->transform(), {0.5f, 0.5f}, {0, -20}, {190, 190}), Color::white(), Sprite::Circle()));
    ui->_skinUnlockPopup.emplace_back(
        Box(Node("Badge", popup->transform(), {1, 1}, {-40, -40}, {56, 56}), Color::white(), Sprite::Circle()));
    popup->SetActive(false);
    ui->_skinPopupObject = popup;

    Button* go = MakeButton("PileUpContinueButton", canvas, {0.5f, 0}, {0, 120}, {260, 80}, T("TXT_GAME_CONTINUE"),
                            ACCENT, [u] {
                                if (u) u->CALLBACK_LoadGame();
                            });
    ui->_continueButton = go->gameObject();
}

content::SceneEntry junkyard(JUNKYARD_SCENE, "JunkyardScene", BuildJunkyard);

}  // namespace
