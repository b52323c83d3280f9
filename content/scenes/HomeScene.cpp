// The home scene (build index 1): the game-wide object, the rank table, the skin
// catalogue, the home manager with every home widget and popup, a lit 3D preview of the
// player's skin, the map previews and the skin banner.
#include "content/BuildList.h"
#include "content/home/Achievements.h"
#include "content/home/NewsTemplates.h"
#include "content/home/TotalizerScreen.h"
#include "content/home/WheelScreen.h"
#include "content/scenes/ScreenBuilder.h"
#include "content/scenes/SkinBanner.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/foundation/App.h"
#include "game/foundation/Features.h"
#include "game/foundation/PreloadCheck.h"
#include "game/foundation/RankManager.h"
#include "game/home/HomeLevel.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeMaps.h"
#include "game/home/HomeModeSlot.h"
#include "game/home/HomeModes.h"
#include "game/home/HomeNews.h"
#include "game/home/HomePlay.h"
#include "game/home/HomePseudo.h"
#include "game/home/HomeSettings.h"
#include "game/home/HomeSkinSlot.h"
#include "game/home/HomeSkins.h"
#include "game/home/HomeTitle.h"
#include "game/home/HomeVorl.h"
#include "game/home/SpinMenuButton.h"
#include "game/home/Wheel.h"
#include "game/match/MapManager.h"
#include "game/match/extras/ContentUnlockPopup.h"
#include "game/ui/HomeLoadingPanel.h"
#include "game/ui/QixPulse.h"
#include "game/ui/SnapScrollView.h"

using namespace engine;
using namespace content::screens;

namespace {

// The kit cohort that tests the start-bigger offer on the home screen.
constexpr const char* START_BIGGER_COHORT = "start_bigger";
// In a carousel 500 wide, a centred card of 300 leaves 100 on either side, enough for the
// neighbours to show.
constexpr float CARD_WIDTH = 300;
// Narrower than a mode card: centred in the same 500 it leaves 140 on either side.
constexpr float SKIN_CARD_WIDTH = 220;
const Color DIM{0, 0, 0, 0};

// A dimmed full-screen popup with a panel; returns the panel.
GameObject* Popup(const std::string& name, Transform* canvas, Vector2 size, GameObject** root, Image** fade = nullptr) {
    // There are two levels: the root carries the dimming sheet and is the thing to switch on and
    // off, while widgets go into the returned panel. The root comes back switched on, so the
    // rank-up and unlock builders switch theirs off once it is filled. `root` must not be null.
    GameObject* r = Fill(name, canvas);
    Image* f = Box(r, Color(0, 0, 0, 0.4f));
    // Wanted by callers whose component drives the dimming itself; the others leave it out.
    if (fade) *fade = f;
    GameObject* panel = Node("Content", r->transform(), {0.5f, 0.5f}, {0, 0}, size);
    // Opaque: the map preview and the title under a popup must not show through its cards.
    Box(panel, Color(PANEL.r, PANEL.g, PANEL.b, 1), Sprite::RoundedRect());
    *root = r;
    return panel;
}

// A horizontal snapping carousel in `parent`: the view (mask), its content, and the snap.
ScrollRect* Carousel(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
    // The view stays still and clips, while the content under it moves. Cards must therefore be
    // added to `scroll->content`, not to the view, or they would neither scroll nor line up with
    // the rest.
    GameObject* view = Node(name, parent, {0.5f, 0.5f}, pos, size);
    Box(view, Color(0, 0, 0, 0.2f), Sprite::White());
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->vertical = false;
    GameObject* content = Node(name + "Content", view->transform(), {0.5f, 0.5f}, {0, 0}, {size.x, size.y});
    scroll->content = RectOf(content);
    // Added last, when the ScrollRect beside it already has its content.
    view->AddComponent<Quobix::UI::SnapScrollView>();
    return scroll;
}

// Builds the rank bar and the rank-up popup, which share one HomeLevel on the bar. The popup is a
// child of the canvas and not of the bar, so it can cover the screen.
void BuildLevel(HomeManager* home, Transform* canvas) {
    GameObject* bar = Node("RankBar", canvas, {0, 1}, {10, -60}, {230, 70});
    // With the pivot on the left edge, the 10 passed above becomes a margin: the bar runs from 10
    // to 240.
    RectOf(bar)->set_pivot({0, 0.5f});
    Box(bar, PANEL, Sprite::RoundedRect());
    auto* level = bar->AddComponent<HomeLevel>();
    level->barTransfrom = RectOf(bar);
    level->rankImage = Box(Node("RankIcon", bar->transform(), {0, 0.5f}, {35, 0}, {60, 60}), Color::white());
    // The icon covers 5 to 65 and this bar 70 to 210, both counted from the left edge of a bar 230
    // wide, so a wider icon needs this moved as well.
    GameObject* back = Node("XpBar", bar->transform(), {0, 0.5f}, {140, 0}, {140, 26});
    Box(back, Color(0, 0, 0, 0.5f), Sprite::RoundedRect());
    Image* fill = Box(Fill("Fill", back->transform()), ACCENT, Sprite::White());
    // Has to come after Box, so that the type set here is the one that stays and the fill amount
    // can cut the bar's width.
    fill->set_type(Image::Type::Filled);
    fill->set_fillMethod(Image::FillMethod::Horizontal);
    level->xpBarImage = fill;
    level->xpText = Label(Fill("XpText", back->transform()), "0/0", 18, Color::white());
    // Centred on the bar's lower edge, 35 below its middle, and hidden until there are points to
    // show.
    Text* plus = Label(Node("AdditionalPoints", bar->transform(), {0, 0.5f}, {140, -35}, {140, 30}), "", 22, ACCENT);
    plus->gameObject()->SetActive(false);
    level->additionalPointsText = plus;

    // The rank-up popup.
    GameObject* root = nullptr;
    Image* fade = nullptr;
    GameObject* panel = Popup("RankUpPopup", canvas, {380, 420}, &root, &fade);
    // Three handles on one popup: the whole object to switch, the sheet to fade, and the panel to
    // animate without moving the sheet.
    level->rankUpObject = root;
    level->fadeImage = fade;
    level->rankUpPopup = panel->transform();
    Label(Node("Title", panel->transform(), {0.5f, 1}, {0, -45}, {340, 50}), T("TXT_RANK_UP"), 36, ACCENT);
    level->rankUpMedal = Box(Node("Medal", panel->transform(), {0.5f, 0.5f}, {0, 20}, {170, 170}), Color::white());
    // Lies exactly over the first medal, and on top of it as the later child. Having both lets the
    // old medal give way to the new one in place.
    level->rankUpNextMedal = Box(Node("NextMedal", panel->transform(), {0.5f, 0.5f}, {0, 20}, {170, 170}), Color::white());
    Ref<HomeLevel> l(level);
    level->rankUpButton = MakeButton("RankUpButton", panel->transform(), {0.5f, 0}, {0, 60}, {220, 64}, T("TXT_GAME_CONTINUE"),
                                     ACCENT, [l] {
                                         if (l) l->CALLBACK_BUTTON_CloseRankUpPopup();
                                     });
    root->SetActive(false);
    // BuildExtras reads this to find the rank icon and BuildHome to raise the popup, so this
    // builder has to run before both.
    home->references.level = level;
}

// Builds the play button, the start-bigger offer under it and the bonus button that can take the
// play button's place.
void BuildPlay(HomeManager* home, Transform* canvas) {
    GameObject* group = Node("Play", canvas, {0.5f, 0}, {0, 170}, {320, 200});
    auto* play = group->AddComponent<HomePlay>();
    Ref<HomePlay> p(play);
    Button* button = MakeButton("PlayButton", group->transform(), {0.5f, 0.5f}, {0, 30}, {300, 100}, T("TXT_PLAY"),
                                Color(0.12f, 0.13f, 0.2f, 1), [p] {
                                    if (p) p->CALLBACK_BUTTON_Play();
                                });
    // Fetched before the best score adds a second Text under the same button.
    Text* label = button->GetComponentInChildren<Text>();
    label->set_fontSize(44);
    play->playButton = button->rectTransform();
    play->playText = label;
    play->bestScoreText = Label(Node("BestScore", button->transform(), {0.5f, 0.5f}, {0, -32}, {280, 26}), "", 18,
                                Color::white());
    // Its top edge is at -55 + 25 = -30 and the play button ends at 30 - 50 = -20, so 10 units
    // separate them. Making either one taller closes that gap.
    Button* bigger = MakeButton("PlayBiggerButton", group->transform(), {0.5f, 0.5f}, {0, -55}, {260, 50},
                                T("TXT_PLAY_BIGGER"), Color(0.3f, 0.7f, 0.3f, 1), [p] {
                                    if (p) p->CALLBACK_BUTTON_PlayBigger();
                                });
    play->startBiggerButton = bigger->gameObject();
    home->references.play = play;

    Ref<HomeManager> h(home);
    // Covers the play button exactly: the group sits at 170 and the button 30 above that, which is
    // this 200, and both are 300 by 100. It hangs on the canvas, not on the group, so the two can
    // be switched separately. It starts hidden.
    Button* bonus = MakeButton("BonusPlayButton", canvas, {0.5f, 0}, {0, 200}, {300, 100}, T("TXT_PLAY_BONUS"),
                               Color(1.f, 0.84f, 0.f, 1), [h] {
                                   if (h) h->BonusPlayButtonClick();
                               });
    bonus->gameObject()->SetActive(false);
    home->references.bonusPlayButton = bonus->gameObject();
}

// The input field and HomePseudo live on one object: the field does the typing and reports the
// finished text to the component.
void BuildPseudo(HomeManager* home, Transform* canvas) {
    GameObject* go = Node("PseudoField", canvas, {0.5f, 0.5f}, {0, 140}, {300, 56});
    Box(go, Color(0, 0, 0, 0.35f), Sprite::RoundedRect());
    auto* field = go->AddComponent<InputField>();
    field->contentType = InputField::ContentType::Standard;
    field->characterLimit = 16;
    // Starts empty; the field writes what is typed into this label, so it has to be linked before
    // the field is used.
    field->textComponent = Label(Fill("Text", go->transform()), "", 30, Color::white());
    auto* pseudo = go->AddComponent<HomePseudo>();
    pseudo->pseudoField = field;
    // The lambda holds a plain pointer where the buttons hold a Ref. That relies on the field and
    // the component sharing an object and so going away together; moving one of them elsewhere
    // would call for a Ref.
    field->onEndEdit.Subscribe(pseudo, [pseudo](const std::string& s) { pseudo->CALLBACK_EVENT_OnChangePseudo(s); });
    home->references.pseudo = pseudo;
}

void BuildSettings(HomeManager* home, Transform* canvas) {
    // The component gets a holder of its own, apart from both the button and the popup, so
    // switching either of those off does not stop it. Modes and skins are built the same way.
    GameObject* holder = GameObject::Create("Settings", canvas);
    auto* settings = holder->AddComponent<HomeSettings>();
    Ref<HomeSettings> s(settings);
    Button* open = MakeButton("SettingsButton", canvas, {0, 1}, {HomeSettings::IN_X + 360, -60}, {70, 70}, "",
                              PANEL, [s] {
                                  if (s) s->CALLBACK_BUTTON_OpenSettings();
                              });
    Box(Node("Gear", open->transform(), {0.5f, 0.5f}, {0, 0}, {40, 40}), Color::white(), Sprite::RingSprite());
    // The anchor and position given to MakeButton do not last: from here the button hangs from the
    // top centre, starting 100 to the right of IN_X. A change to its place belongs here, since the
    // values above are overwritten.
    RectTransform* openRect = open->rectTransform();
    openRect->set_anchorMin({0.5f, 1});
    openRect->set_anchorMax({0.5f, 1});
    openRect->set_anchoredPosition({HomeSettings::IN_X + 100, -60});
    settings->settingsButton = openRect;

    GameObject* root = nullptr;
    Image* fade = nullptr;
    GameObject* panel = Popup("SettingsPopup", canvas, {420, 380}, &root, &fade);
    settings->settingsPopupObject = root;
    settings->fadeImage = fade;
    // The panel alone, so it can move while the dimming sheet stays still.
    settings->popupTransform = RectOf(panel);
    Label(Node("Title", panel->transform(), {0.5f, 1}, {0, -40}, {380, 50}), T("TXT_SETTINGS"), 34, ACCENT);
    Button* vib = MakeButton("VibrationButton", panel->transform(), {0.5f, 0.5f}, {0, 30}, {300, 90}, "",
                             Color(0.2f, 0.22f, 0.3f, 1), [s] {
                                 if (s) s->CALLBACK_BUTTON_ToggleVibrations();
                             });
    settings->vibrationIcon = Box(Node("Icon", vib->transform(), {0, 0.5f}, {45, 0}, {50, 50}), Color::white());
    // The icon was made without a sprite. HomeSettings gets a full circle for on and a ring for
    // off, and has to put one of them on the image.
    settings->vibrationOnSprite = Sprite::Circle();
    settings->vibrationOffSprite = Sprite::RingSprite();
    // The button was made with an empty caption; its Text is handed over so that the words can
    // follow the setting.
    Text* vt = vib->GetComponentInChildren<Text>();
    vt->set_fontSize(22);
    settings->vibrationText = vt;
    Button* privacy = MakeButton("PrivacyButton", panel->transform(), {0.5f, 0.5f}, {0, -60}, {300, 50},
                                 T("TXT_PRIVACY"), Color(0.2f, 0.22f, 0.3f, 1), [s] {
                                     if (s) s->CALLBACK_BUTTON_ShowPrivacyPolicy();
                                 });
    // Hidden by default and handed over as GDPRObject, so the entry appears just where the
    // component turns it on.
    privacy->gameObject()->SetActive(false);
    settings->GDPRObject = privacy->gameObject();
    MakeButton("CloseSettingsButton", panel->transform(), {0.5f, 0}, {0, 45}, {200, 56}, T("TXT_CLOSE"), ACCENT, [s] {
        if (s) s->CALLBACK_BUTTON_CloseSettings();
    });
    home->references.settings = settings;
}

// Builds one card of the modes carousel with empty texts and a black background; the slot
// component is given the parts to fill in. The whole card is the button, so there is no separate
// select button as in the skins popup.
HomeModeSlot* BuildModeCard(Transform* parent, HomeModes* modes) {
    GameObject* go = Node("ModeCard", parent, {0.5f, 0.5f}, {0, 0}, {CARD_WIDTH, 300});
    Image* back = Box(go, Color::black(), Sprite::RoundedRect());
    auto* slot = go->AddComponent<HomeModeSlot>();
    slot->backgroundImage = back;
    slot->iconImage = Box(Node("Icon", go->transform(), {0.5f, 0.5f}, {0, 50}, {130, 130}), Color::white());
    slot->titleText = Label(Node("Title", go->transform(), {0.5f, 0.5f}, {0, -50}, {280, 40}), "", 28, Color::white());
    Text* d = Label(Node("Description", go->transform(), {0.5f, 0.5f}, {0, -100}, {270, 60}), "", 16, Color::white());
    d->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    slot->descriptionText = d;
    // A dot in the top right corner. It is left switched on, so the slot has to hide it on cards
    // that are not chosen.
    GameObject* mark = Node("Selected", go->transform(), {1, 1}, {-25, -25}, {30, 30});
    Box(mark, Color::white(), Sprite::Circle());
    slot->selectedObject = mark;
    auto* button = go->AddComponent<Button>();
    // The Button was added by hand to a node that already had its background, so it has to be told
    // which image to tint.
    button->targetGraphic = back;
    Ref<HomeModes> m(modes);
    Ref<HomeModeSlot> self(slot);
    // The card passes itself along so that HomeModes knows which one was tapped. Both references
    // are tested, because cards and popup may not go away at the same time.
    button->onClick.Subscribe(button, [m, self] {
        if (m && self) m->CALLBACK_BUTTON_SelectMode(self.get());
    });
    return slot;
}

void BuildModes(HomeManager* home, Transform* canvas) {
    GameObject* holder = GameObject::Create("Modes", canvas);
    auto* modes = holder->AddComponent<HomeModes>();
    Ref<HomeModes> m(modes);
    Button* open = MakeButton("ModesButton", canvas, {1, 0.5f}, {0, -40}, {150, 70}, T("TXT_MODES"), PANEL, [m] {
        if (m) m->CALLBACK_BUTTON_OpenGameModes();
    });
    // With the pivot on the right edge, x = 0 puts the button flush with the side of the screen,
    // and it can slide out by changing x alone.
    open->rectTransform()->set_pivot({1, 0.5f});
    modes->buttonTransfrom = open->rectTransform();

    GameObject* root = nullptr;
    GameObject* panel = Popup("ModesPopup", canvas, {520, 520}, &root);
    modes->modePopupObject = root;
    // Despite the field's name, what it gets here is the panel of the modes popup.
    modes->skinContentTransform = RectOf(panel);
    Label(Node("Title", panel->transform(), {0.5f, 1}, {0, -40}, {480, 50}), T("TXT_MODES"), 34, ACCENT);
    ScrollRect* scroll = Carousel("ModeScroll", panel->transform(), {0, 10}, {500, 320});
    modes->scrollView = scroll;
    modes->slotParent = scroll->content->transform();
    // Runs later, whenever a card is wanted, so it captures a Ref and not the local pointer. If
    // the HomeModes is gone it returns null, and the code that makes the cards must be ready for
    // that.
    modes->slotTemplate = Prefab{"ModeCard", [m](Transform* parent) -> GameObject* {
                                     return m ? BuildModeCard(parent, m.get())->gameObject() : nullptr;
                                 }};
    MakeButton("CloseModesButton", panel->transform(), {0.5f, 0}, {0, 50}, {200, 56}, T("TXT_CLOSE"), ACCENT, [m] {
        if (m) m->CALLBACK_BUTTON_CloseGameModes();
    });
    home->references.modes = modes;
}

// Builds one card of the skins carousel. It has no Button: a skin is chosen with the select button
// of the popup, so the card needs no link to HomeSkins.
HomeSkinSlot* BuildSkinCard(Transform* parent) {
    GameObject* go = Node("SkinCard", parent, {0.5f, 0.5f}, {0, 30}, {SKIN_CARD_WIDTH, 200});
    auto* slot = go->AddComponent<HomeSkinSlot>();
    // Its own canvas lifts the centred card, with its achievement panel, over its
    // neighbours; the others draw in their place under the popup (see HomeSkinSlot::SetZoom).
    slot->canvas = go->AddComponent<Canvas>();
    Box(go, Color(0.16f, 0.17f, 0.24f, 1), Sprite::RoundedRect());
    slot->skinImage = Box(Node("Icon", go->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}), Color::white(), Sprite::Circle());
    GameObject* mark = Node("Selected", go->transform(), {1, 1}, {-22, -22}, {28, 28});
    Box(mark, Color(0.3f, 0.85f, 0.4f, 1), Sprite::Circle());
    slot->selectedObject = mark;
    // Just under the card, inside the carousel's view and above the select button.
    GameObject* ach = Node("Achievement", go->transform(), {0.5f, 0}, {0, -4}, {SKIN_CARD_WIDTH + 60, 64});
    // With its pivot on the top edge the panel hangs down from the card. As placed here, the card
    // ends at 30 - 100 = -70 and the panel covers -74 to -138, still inside a view that ends at
    // -190. A taller panel has 52 units to grow before the mask cuts it.
    RectOf(ach)->set_pivot({0.5f, 1});
    Box(ach, PANEL, Sprite::RoundedRect());
    Text* info = Label(Node("Info", ach->transform(), {0.5f, 1}, {0, -16}, {272, 28}), "", 14, Color::white());
    info->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    slot->infoUnlockText = info;
    GameObject* prog = Node("Progression", ach->transform(), {0.5f, 0}, {0, 16}, {220, 20});
    Box(prog, Color(0, 0, 0, 0.5f), Sprite::RoundedRect());
    Image* pf = Box(Fill("Fill", prog->transform()), ACCENT, Sprite::White());
    pf->set_type(Image::Type::Filled);
    pf->set_fillMethod(Image::FillMethod::Horizontal);
    // The slot gets the bar's whole object to switch, and its fill and text to update.
    slot->progressionObject = prog;
    slot->progressionBarImage = pf;
    slot->progressionText = Label(Fill("Text", prog->transform()), "", 16, Color::white());
    // Shares its spot with the progress bar, 16 above the panel's lower edge, so the slot should
    // show one or the other. Both are on here, hidden by the panel around them.
    GameObject* best = Node("Best", ach->transform(), {0.5f, 0}, {0, 16}, {220, 24});
    slot->bestObject = best;
    slot->bestText = Label(best, "", 20, Color::white());
    ach->SetActive(false);
    slot->achievementObject = ach;
    return slot;
}

// Builds the skins button with its badge and the popup with its carousel, joined by one HomeSkins
// on a holder object.
void BuildSkins(HomeManager* home, Transform* canvas) {
    GameObject* holder = GameObject::Create("Skins", canvas);
    auto* skins = holder->AddComponent<HomeSkins>();
    Ref<HomeSkins> s(skins);
    Button* open = MakeButton("SkinsButton", canvas, {0, 0.5f}, {0, -40}, {150, 70}, T("TXT_SKINS"), PANEL, [s] {
        if (s) s->CALLBACK_BUTTON_OpenSkins();
    });
    // The mirror image of the modes button: the pivot on the left edge makes x = 0 flush with the
    // left side.
    open->rectTransform()->set_pivot({0, 0.5f});
    skins->buttonTransfrom = open->rectTransform();
    // A child of the button, so it slides in and out with it. It is switched on here, and
    // HomeSkins gets the object to hide it when there is nothing new.
    GameObject* badge = Node("NewSkinBadge", open->transform(), {1, 1}, {-8, -8}, {24, 24});
    Box(badge, Color(0.95f, 0.2f, 0.25f, 1), Sprite::Circle());
    skins->newSkinNotificationObject = badge;

    GameObject* root = nullptr;
    GameObject* panel = Popup("SkinsPopup", canvas, {520, 600}, &root);
    skins->skinsPopupObject = root;
    skins->skinContentTransform = RectOf(panel);
    Label(Node("Title", panel->transform(), {0.5f, 1}, {0, -40}, {480, 50}), T("TXT_SKINS"), 34, ACCENT);
    ScrollRect* scroll = Carousel("SkinScroll", panel->transform(), {0, 20}, {500, 380});
    skins->scrollView = scroll;
    skins->slotParent = scroll->content->transform();
    // Unlike the template of the mode cards this one captures nothing, so it does not return null.
    skins->slotTemplate = Prefab{"SkinCard", [](Transform* parent) { return BuildSkinCard(parent)->gameObject(); }};
    Button* select = MakeButton("SelectSkinButton", panel->transform(), {0.5f, 0}, {0, 120}, {220, 60}, T("TXT_SELECT"),
                                Color(0.3f, 0.75f, 0.35f, 1), [s] {
                                    if (s) s->CALLBACK_BUTTON_SelectSkin();
                                });
    skins->selectSkinButton = select->gameObject();
    // Takes the same 220 by 60 place as the select button and draws over it. HomeSkins holds both,
    // and one of them has to be off for the other to make sense.
    GameObject* locked = Node("LockedObject", panel->transform(), {0.5f, 0}, {0, 120}, {220, 60});
    Box(locked, Color(0.3f, 0.3f, 0.35f, 1), Sprite::RoundedRect());
    Label(Fill("Text", locked->transform()), T("TXT_LOCKED"), 24, Color(0.8f, 0.8f, 0.85f, 1));
    skins->lockedObject = locked;
    MakeButton("CloseSkinsButton", panel->transform(), {0.5f, 0}, {0, 50}, {200, 56}, T("TXT_CLOSE"), ACCENT, [s] {
        if (s) s->CALLBACK_BUTTON_CloseSkins();
    });
    home->references.skins = skins;
}

// Builds the side widgets: news, prize wheel button, event counter, gold and the unlock popups. It
// must run after BuildLevel, whose rank icon the event counter is given.
void BuildExtras(HomeManager* home, Transform* canvas) {
    // The news button: its slide is the home's, its content the news feed's.
    GameObject* news = content::BuildNewsScreens(canvas);
    auto* newsRect = news->GetComponent<RectTransform>();
    // The news button comes ready made, so its place is set afterwards, measured from the top
    // centre like the settings button.
    newsRect->set_anchorMin({0.5f, 1});
    newsRect->set_anchorMax({0.5f, 1});
    newsRect->set_anchoredPosition({HomeNews::IN_X, -150});
    auto* slide = news->AddComponent<HomeNews>();
    slide->buttonTransfrom = newsRect;
    home->references.news = slide;
    home->references.newsButton = news;

    Ref<HomeManager> h(home);
    // The click action is empty because the SpinMenuButton it should call is added to this same
    // object a few lines below. The real action is subscribed once that exists. The minus sign
    // mirrors the news button across the centre line.
    Button* spin = MakeButton("SpinMenuButton", canvas, {0.5f, 1}, {-HomeNews::IN_X, -150}, {70, 70}, "", ACCENT, [] {});
    Box(Node("Wheel", spin->transform(), {0.5f, 0.5f}, {0, 0}, {46, 46}), Color::white(), Sprite::RingSprite());
    auto* spinButton = spin->gameObject()->AddComponent<SpinMenuButton>();
    auto* pulse = spin->gameObject()->AddComponent<Quobix::UI::QixPulse>();
    // The pulse has to be listed here as well as added, since the button works through this list.
    spinButton->pulses.emplace_back(pulse);
    Ref<SpinMenuButton> sb(spinButton);
    spin->onClick.Subscribe(spin, [sb] {
        if (sb) sb->OnButtonClick();
    });
    // Hidden until something turns it on; the reference kept below is the way to reach it.
    spin->gameObject()->SetActive(false);
    home->references.spinMenuButton = spinButton;

    // The live-event counter; its experience flies to the rank icon.
    RectTransform* rankIcon = home->references.level ? RectOf(home->references.level->rankImage->gameObject()) : nullptr;
    // `rankIcon` is null if no level was built, and it is passed on like that.
    home->references.totalizer = content::BuildTotalizer(canvas, rankIcon);

    // At -90 with a width of 150 the counter ends 15 short of the right edge of the screen. It
    // starts hidden, so "0K" is a filler and not a balance.
    GameObject* gold = Node("GoldCounter", canvas, {1, 1}, {-90, -60}, {150, 56});
    Box(gold, PANEL, Sprite::RoundedRect());
    Box(Node("Coin", gold->transform(), {0, 0.5f}, {28, 0}, {36, 36}), Color(1, 0.84f, 0, 1), Sprite::Circle());
    home->references.goldCounterText = Label(Node("Amount", gold->transform(), {0.5f, 0.5f}, {18, 0}, {100, 40}), "0K", 26,
                                             Color::white());
    gold->SetActive(false);
    home->references.goldCounter = gold;

    // The three feature pop-ups of the unlock ranks, with the map extra each announces;
    // the content springs in and the pop-up closes once it has arrived.
    struct Unlock {
        const char* name;
        // Points at the reference inside the home manager, so the loop can store each popup where
        // it belongs without a branch per kind.
        Ref<GameObject>* slot;
        // A translation key, looked up when the popup is built.
        const char* text;
        Color icon;
    };
    const Unlock unlocks[] = {
        {"FactoryUnlockPopup", &home->references.factoryUnlockPopup, "TXT_FACTORY_UNLOCKED", Color(0.95f, 0.55f, 0.15f, 1)},
        {"FeverUnlockPopup", &home->references.feverUnlockPopup, "TXT_FEVER_UNLOCKED", Color(1, 0.3f, 0.45f, 1)},
        {"CorkUnlockPopup", &home->references.corkUnlockPopup, "TXT_CORK_UNLOCKED", Color(0.75f, 0.55f, 0.3f, 1)}};
    // Adding a popup takes one more row in the table and a reference to hold it; the layout below
    // is shared.
    for (const Unlock& u : unlocks) {
        GameObject* root = nullptr;
        GameObject* panel = Popup(u.name, canvas, {400, 360}, &root);
        Label(Node("Title", panel->transform(), {0.5f, 1}, {0, -40}, {360, 50}), T("TXT_NEW_FEATURE"), 30, ACCENT);
        Box(Node("Icon", panel->transform(), {0.5f, 1}, {0, -115}, {80, 80}), u.icon, Sprite::Circle());
        Label(Node("Text", panel->transform(), {0.5f, 0.5f}, {0, -25}, {360, 90}), T(u.text), 22, Color::white());
        auto* popup = root->AddComponent<Quobix::Extra::ContentUnlockPopup>();
        popup->innerTransform = panel->transform();
        // The panel starts at zero size, so showing the root alone gives a dimmed screen with
        // nothing on it. The popup component has to grow `innerTransform` before the close button
        // can be reached.
        panel->transform()->set_localScale(Vec3::zero);
        Ref<Quobix::Extra::ContentUnlockPopup> pop(popup);
        // The row's name goes in front so that the buttons differ, as in "FeverUnlockPopupClose".
        // `pop` is made anew on every pass, so a button closes its own popup.
        MakeButton(std::string(u.name) + "Close", panel->transform(), {0.5f, 0}, {0, 45}, {200, 56}, T("TXT_CLOSE"), ACCENT,
                   [pop] {
                       if (pop) pop->OnCloseButtonClick();
                   });
        root->SetActive(false);
        *u.slot = root;
    }
}

// Lays the map pictures on top of one another in a small frame; HomeMaps gets them with their maps
// and decides which one to show.
void BuildMaps(Transform* canvas) {
    MapManager* manager = MapManager::Instance();
    GameObject* frame = Node("MapPreview", canvas, {0.5f, 0.5f}, {0, -120}, {220, 124});
    Box(frame, PANEL, Sprite::RoundedRect());
    auto* maps = frame->AddComponent<HomeMaps>();
    // Without a map manager the frame stays, with its HomeMaps and an empty list, so code that
    // picks a map has to accept having none.
    if (!manager) return;
    for (const auto& m : manager->references.maps) {
        if (!m) continue;
        // At 208 by 112 in a frame of 220 by 124 the picture leaves a border of 6 on every side.
        GameObject* pic = Node("Map_" + m->id, frame->transform(), {0.5f, 0.5f}, {0, 0}, {208, 112});
        Image* img = Box(pic, Color::white());
        // A map without a loading picture still gets a plain rounded card, and its name below
        // keeps it recognisable.
        img->set_sprite(m->loadingSprite ? m->loadingSprite : Sprite::RoundedRect());
        Label(Node("Name", pic->transform(), {0.5f, 0}, {0, 14}, {200, 24}), m->id, 18, Color::white());
        // Hidden one and all, because they share one place and the last would cover the others.
        pic->SetActive(false);
        // The picture and its map are stored as a pair, so skipped entries cannot shift one
        // against the other.
        maps->maps.push_back({pic, m});
    }
}

// Builds the 3D part of the home screen: camera, light, and the hole with the ground around it. It
// needs no canvas, only the home manager that keeps the result.
void BuildPreview(HomeManager* home) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->backgroundColor = Color(0.16f, 0.2f, 0.32f, 1);
    camObj->transform()->set_position({0, 5.5f, -7.5f});
    // Looking down by 36 degrees from 5.5 up, the view meets the floor about 7.6 ahead. Starting
    // from z = -7.5 that is almost the origin, where the preview stands. Moving the camera means
    // working this angle out again.
    camObj->transform()->set_eulerAngles({36, 0, 0});
    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<Light>();
    light->transform()->set_eulerAngles({50, -30, 0});
    GameObject* preview = GameObject::Create("HomeVorl");
    preview->transform()->set_position({0, 0.4f, 0});
    preview->transform()->set_localScale({1, 0.3f, 1});  // a shallow shaft stays under the patch
    // A patch of lit ground around the opening hides the shaft below it, as the street
    // does in a match: the preview reads as a hole with its rim.
    GameObject* ground = GameObject::Create("PreviewGround");
    ground->transform()->set_position({0, 0.42f, 0});
    MeshRenderer::Add(ground, Meshes::Ring(0.5f, 1.1f, 64), Material::Create("Standard", Color(0.32f, 0.36f, 0.46f, 1)));
    GameObject* edge = GameObject::Create("PreviewGroundEdge");
    // Set 0.01 below the ground ring, which overlaps it from 1.05 to 1.1. The small step keeps the
    // two from flickering where they overlap and leaves a darker rim of 0.06 in view.
    edge->transform()->set_position({0, 0.41f, 0});
    MeshRenderer::Add(edge, Meshes::Ring(1.05f, 1.16f, 64), Material::Create("Standard", Color(0.2f, 0.22f, 0.3f, 1)));
    auto* vorl = preview->AddComponent<HomeVorl>();
    // The skin goes under the flattened object itself, so it takes on the 0.3 height scale set
    // above.
    vorl->skinContainer = preview->transform();
    home->references.vorl = vorl;
}

// Sets up the scene in order: managers, the home manager and its preview, then the canvas. The
// widgets store themselves in `home->references`, which later calls read, and their order on the
// canvas is also the order they are drawn in.
void BuildHome(Scene&) {
    // First, so that a home scene opened on its own goes to the boot scene.
    GameObject::Create("PreloadCheck")->AddComponent<PreloadCheck>();
    GameObject::Create("App")->AddComponent<App>();
    auto* rank = GameObject::Create("RankManager")->AddComponent<RankManager>();
    // ContentSprite is passed as a function so that the table loader can turn the picture names in
    // the file into sprites.
    rank->references.ranks = RankManager::LoadTable(content::ContentDir() + "/data/ranks.json", ContentSprite);
    content::skins::AddSkinManager();
    content::home::AddAchievements();

    auto* home = GameObject::Create("HomeManager")->AddComponent<HomeManager>();
    BuildPreview(home);
    GameObject* canvasObj = ScreenCanvas("HomeCanvas");
    Transform* canvas = canvasObj->transform();
    GameObject* titleObj = Node("Title", canvas, {0.5f, 1}, {0, -150}, {400, 80});
    // The two titles below fill the same box and both are on, so HomeTitle has to hide one.
    auto* title = titleObj->AddComponent<HomeTitle>();
    title->title = Label(Node("Latin", titleObj->transform(), {0.5f, 0.5f}, {0, 0}, {400, 80}), "VORL.IO", 64, Color::white())
                       ->gameObject();
    title->titleChinese =
        Label(Node("Chinese", titleObj->transform(), {0.5f, 0.5f}, {0, 0}, {400, 80}), "黑洞大作战", 56, Color::white())
            ->gameObject();
    // The map preview goes in ahead of the widgets and popups, so that they draw over it.
    BuildMaps(canvas);
    BuildPseudo(home, canvas);
    BuildLevel(home, canvas);
    BuildPlay(home, canvas);
    BuildSettings(home, canvas);
    BuildModes(home, canvas);
    BuildSkins(home, canvas);
    BuildExtras(home, canvas);
    // The rank-up popup stands over every widget.
    home->references.level->rankUpObject->transform()->SetAsLastSibling();
    // The prize wheel, on its own canvas over the home screen.
    home->references.wheel = content::BuildWheel(20);
    AddSkinBanner(canvas);

    // Made after the rank-up popup was moved to the end, so this panel is later still and covers
    // that popup too while the screen loads.
    GameObject* loadingObj = Fill("HomeLoadingPanel", canvas);
    Box(loadingObj, Color(0.1f, 0.12f, 0.2f, 1));
    Label(Node("Text", loadingObj->transform(), {0.5f, 0.5f}, {0, 0}, {400, 60}), T("TXT_LOADING") + "...", 32, Color::white());
    auto* loading = loadingObj->AddComponent<HomeLoadingPanel>();
    // One group over the backdrop and the text, so that the panel can fade as a whole.
    loading->canvasGroup = loadingObj->AddComponent<CanvasGroup>();

    // A/B features: the start-bigger offer for the players of its cohort.
    GameObject* features = GameObject::Create("FeatureManager");
    GameObject* startBig = GameObject::Create("StartBigRVFeature", features->transform());
    // The feature is tied to its cohort by this name, so the name must match the one used where
    // players are assigned.
    startBig->AddComponent<StartBigRVFeature>()->ABGroup = START_BIGGER_COHORT;
    // Added last, so that the feature below it already exists and has its cohort when the manager
    // starts.
    features->AddComponent<FeatureManager>();
}

// Built during static initialisation, before main, and ties index 1 and the name to BuildHome.
// Nothing else refers to it, so dropping this source from the build would lose the scene without a
// compile error.
content::SceneEntry home(1, "Home", BuildHome);

}  // namespace
