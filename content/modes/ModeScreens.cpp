/*
 * Builds the objects and interface trees of a match in code. A typical interface builder makes
 * nodes under the parent it is given, adds components, writes the child pointers into their fields
 * and hands the result back. Node and Fill place rectangles, Label and Box put text or an image on
 * them, and MakeButton joins these. No state is kept here between calls: links to the match go
 * through the BaseUIManager passed in, a return value or an out-parameter. Siblings draw in the
 * order they are made, so the order of calls decides what covers what.
 */
#include "content/modes/ModeScreens.h"

#include "game/ui/QixPressable.h"

#include "content/home/Achievements.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/foundation/LocalizationManager.h"
#include "game/foundation/ObjectPool.h"
#include "game/match/BaseUIManager.h"
#include "game/match/CameraManager.h"
#include "game/match/CameraSmoothFollow.h"
#include "game/match/TransparencyManager.h"
#include "game/match/UICountdown.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRealTimeRanking.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/UITutorial.h"
#include "game/match/modes/extratime/ExtraTimeUI.h"
#include "game/match/modes/extratime/ExtraTimeUITrigger.h"
#include "game/match/modes/extratime/TriggerManager.h"
#include "game/match/modes/halftime/HalfTimeUI.h"

using namespace engine;

namespace content::modes {

// The words are fetched once, when a widget is built. A label made before a change of language
// keeps its old text unless other code sets it again.
std::string T(const char* key) { return LocalizationManager::GetTranslation(key); }

// When both anchors are the same point, `size` is the rectangle's own size and `pos` runs from
// that point to the pivot. When they differ, as in Fill, the rectangle follows its parent and
// `size` is added to the span between them.
GameObject* Node(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                 Vector2 size, Vector2 pivot) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->set_anchorMin(anchorMin);
    r->set_anchorMax(anchorMax);
    r->set_pivot(pivot);
    r->set_sizeDelta(size);
    // Set last, once the anchors and the pivot it is measured between are in place.
    r->set_anchoredPosition(pos);
    return go;
}

// Anchors on opposite corners tie the node to its parent's edges, so it keeps covering the parent
// when that changes size.
GameObject* Fill(const std::string& name, Transform* parent) {
    GameObject* go = Node(name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    go->GetComponent<RectTransform>()->Stretch();
    return go;
}

// Text runs past its box by default instead of wrapping. Callers with long sentences switch the
// returned Text to Wrap themselves, as BuildLoading does for the description and the tips.
Text* Label(GameObject* go, const std::string& text, int size, const Color& color, TextAnchor align) {
    auto* t = go->AddComponent<Text>();
    t->set_font(Font::Default());
    t->set_text(text);
    t->set_fontSize(size);
    t->set_color(color);
    t->set_alignment(align);
    t->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    return t;
}

// Without a sprite the result is a plain coloured rectangle. With one it is set to Sliced, so
// rounded corners keep their shape at any size; a progress bar has to change the type after this
// call.
Image* Box(GameObject* go, const Color& color, std::shared_ptr<Sprite> sprite) {
    auto* i = go->AddComponent<Image>();
    if (sprite) {
        i->set_sprite(sprite);
        i->set_type(Image::Type::Sliced);
    }
    i->set_color(color);
    return i;
}

// The button is anchored to its parent's centre, so `pos` is an offset from there and not from a
// screen edge. The caption is a child, which is how BuildExtraTime finds it again with
// GetComponentInChildren.
Button* MakeButton(const std::string& name, Transform* parent, Vector2 pos, Vector2 size, const std::string& text,
                   const Color& color, std::function<void()> onClick) {
    GameObject* go = Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    Box(go, color, Sprite::RoundedRect());
    auto* b = go->AddComponent<Button>();
    b->onClick.Subscribe(std::move(onClick));
    // Press feedback; buttons drawn smaller than their sprite keep their size.
    auto* press = go->AddComponent<Quobix::UI::QixButton>();
    const Rect art = Sprite::RoundedRect()->textureRect();
    // One short side is enough: a button of 200 by 40 sets the flag if the sprite is taller than
    // 40, even when the sprite is narrower than 200.
    press->overridePixelPerfect = size.x < art.width || size.y < art.height;
    Label(Fill("Text", go->transform()), text, 26, Color::white());
    return b;
}

// Makes root objects rather than children of a canvas, among them one tagged MainCamera, so a
// scene should call it once. The grey-scale effect and the follow are added to the camera first
// because CameraManager is then handed pointers to both.
void BuildCameraRig() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->set_tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->farClipPlane = 2000;
    cam->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1);
    // The start position repeats the follow settings below: 16 up and 13 back, the same as height
    // and distance. Change them together, or the camera starts away from where those settings put
    // it for a target at the origin.
    camObj->transform()->set_position({0, 16, -13});
    auto* grey = camObj->AddComponent<GrayscaleEffect>();
    auto* follow = camObj->AddComponent<CameraSmoothFollow>();
    follow->distance = 13;
    follow->height = 16;
    follow->rotationDamping = 3;
    follow->heightDamping = 2;
    auto* camManager = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    camManager->references.grayscale = grey;
    camManager->references.smoothFollow = follow;

    GameObject* light = GameObject::Create("Directional Light");
    light->AddComponent<Light>();
    light->transform()->set_eulerAngles({50, -30, 0});

    auto* see = GameObject::Create("TransparencyManager")->AddComponent<TransparencyManager>();
    // Faint and unlit: a lit pale twin washed out whatever stood behind it.
    auto glass = Material::Create("Unlit/Transparent", Color(0.55f, 0.65f, 0.8f, 0.16f));
    glass->name = "See-through";
    // With an alpha of 0.16 the glass adds about a sixth of its own colour and lets 84 percent of
    // what is behind it through.
    see->references.transparentMaterial = glass;

    // The home scene's builder makes this same pair of calls, so a change to what they need
    // concerns both scenes.
    content::skins::AddSkinManager();
    content::home::AddAchievements();
}

Transform* BuildCanvas() {
    GameObject* canvasObj = GameObject::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {540, 960};
    // Half way between fitting the width and fitting the height. At 1080 by 1920 both ask for a
    // scale of 2 and the canvas is 540 units wide; at 1080 by 2400 they ask for 2 and 2.5, the
    // scale lands between, and the width drops to about 480 units.
    scaler->matchWidthOrHeight = 0.5f;
    return canvasObj->transform();
}

// The component sits on the outer node and the visible parts under an inner one, kept in
// `loadingObject`. Switching that inner node off hides the screen without stopping the component.
UILoading* BuildLoading(Transform* canvas) {
    auto* loading = Fill("LoadingScreen", canvas)->AddComponent<UILoading>();
    GameObject* root = Fill("Loading", loading->transform());
    loading->loadingObject = root;
    // An opaque backdrop: the map's picture has see-through parts, and the city being
    // built must not show through them.
    Box(root, Color(0.18f, 0.2f, 0.3f, 1));
    loading->loadingBackgroundImage = Box(Fill("LoadingImage", root->transform()), Color(0.26f, 0.29f, 0.42f, 1));
    GameObject* bar = Node("LoadingBar", root->transform(), {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {400, 24});
    Box(bar, Color(0, 0, 0, 0.5f), Sprite::RoundedRect());
    GameObject* fill = Fill("Fill", bar->transform());
    Image* f = Box(fill, ACCENT, Sprite::White());
    // Must follow Box, which has just set the type to Sliced because a sprite was passed. From
    // here the fill amount decides the visible width: 0 shows nothing, 0.5 would show 200 of the
    // bar's 400 units.
    f->set_type(Image::Type::Filled);
    f->set_fillMethod(Image::FillMethod::Horizontal);
    f->set_fillAmount(0);
    loading->loadingBarImage = f;
    // Shares the bar's anchor, so the 40 counts from the bar's centre: the bar ends 12 above it
    // and the text box begins at 25, which leaves a gap of 13.
    loading->loadingText = Label(Node("LoadingText", root->transform(), {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 40}, {400, 30}),
                                 "", 22, Color::white());
    loading->modeTitleText = Label(Node("ModeTitle", root->transform(), {0.5f, 0.7f}, {0.5f, 0.7f}, {0, 0}, {480, 60}),
                                   "", 48, ACCENT);
    // Wrapped within the screen's width: a long description ran off both edges.
    loading->modeDescriptionText = Label(
        Node("ModeDescription", root->transform(), {0.5f, 0.7f}, {0.5f, 0.7f}, {0, -80}, {460, 90}), "", 24,
        Color::white());
    loading->modeDescriptionText->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    Text* tips = Label(Node("Tips", root->transform(), {0.5f, 0.1f}, {0.5f, 0.1f}, {0, 0}, {480, 60}), "", 20,
                       Color(0.85f, 0.85f, 0.9f, 1));
    tips->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    loading->tipsText = tips;
    GameObject* ev = Node("EventImage", root->transform(), {0.5f, 0.45f}, {0.5f, 0.45f}, {0, 0}, {160, 160});
    loading->eventImage = Box(ev, Color(1, 0.84f, 0, 1), Sprite::Circle());
    return loading;
}

// As with the loading screen, the component stays on the outer node while `content` can be
// switched off beneath it.
UICountdown* BuildCountdown(Transform* canvas) {
    GameObject* go = Node("Countdown", canvas, {0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {400, 200});
    auto* cd = go->AddComponent<UICountdown>();
    GameObject* content = Fill("Content", go->transform());
    cd->content = content;
    cd->countdownText = Label(content, "", 120, Color::white());
    return cd;
}

// Short messages come from a pool of items, while the level-up and kill lines are single labels
// that are reused.
UIFloatingText* BuildFloatingText(Transform* parent) {
    GameObject* floating = Node("FloatingText", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {400, 200});
    auto* ft = floating->AddComponent<UIFloatingText>();
    auto* pool = floating->AddComponent<ObjectPool>();
    pool->initialSize = 8;
    pool->reallocationSize = 8;
    // The template holds a function instead of a finished object: a call builds a fresh item with
    // its own Text under the parent passed in. It captures nothing, so it does not depend on this
    // builder's locals.
    pool->template_ = Prefab{"FloatingTextItem", [](Transform* p) {
                                 GameObject* go = Node("Item", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {300, 30});
                                 Label(go, "", 20, Color::white());
                                 return go;
                             }};
    ft->textPool = pool;
    // The level-up and kill labels share one spot, 60 + 20 = 80 above the parent's centre, so
    // showing both at once would print one over the other. Both start switched off.
    GameObject* level = Node("LevelUp", floating->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {400, 40});
    ft->levelUpText = Label(level, "", 34, Color::white());
    level->SetActive(false);
    GameObject* kill = Node("Kill", floating->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {400, 40});
    ft->killText = Label(kill, "", 32, Color::white());
    kill->SetActive(false);
    return ft;
}

// Hangs from the parent's top right corner by its own top right corner, so `y` goes negative to
// move down: -40 puts the line's top edge 40 below the parent's.
UIRealTimeRankingElement* RankingLine(const std::string& name, Transform* parent, float y) {
    GameObject* line = Node(name, parent, {1, 1}, {1, 1}, {0, y}, {260, 30}, {1, 1});
    auto* e = line->AddComponent<UIRealTimeRankingElement>();
    // A separate node, so it can be moved through `contentTransform` while the line keeps its
    // place. Its right edge is 30 inside the line's, and at 250 wide it reaches 280 to the left,
    // 20 past the line's own 260.
    GameObject* content = Node("Content", line->transform(), {1, 0.5f}, {1, 0.5f}, {-30, 0}, {250, 28}, {1, 0.5f});
    e->contentTransform = content->GetComponent<RectTransform>();
    e->backgroundImage = Box(content, UIRealTimeRanking::BOT_BACKGROUND, Sprite::RoundedRect());
    e->scoreText = Label(Fill("Text", content->transform()), "", 18, Color::white(), TextAnchor::MiddleLeft);
    return e;
}

UIIndicatorManager* BuildIndicators(Transform* parent, std::initializer_list<GameObject*> keepClear) {
    auto* indicators = Fill("Indicators", parent)->AddComponent<UIIndicatorManager>();
    indicators->indicatorTemplate = Prefab{"Indicator", [](Transform* p) {
        GameObject* go = Node("Indicator", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
        auto* ind = go->AddComponent<UIIndicator>();
        ind->rectTransform = go->GetComponent<RectTransform>();
        GameObject* arrow = Node("Arrow", go->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 18}, {28, 28});
        ind->arrowImage = Box(arrow, Color::white(), Sprite::Arrow());
        ind->nameText = Label(Node("Name", go->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -12}, {120, 24}), "", 16,
                              Color::white());
        // Blue at both ends and white in the middle, fully opaque throughout. At 0.25 the colour
        // is half way, (0.65, 0.8, 1). Because the ends match, running the gradient in a loop
        // shows no jump.
        ind->weakOpponentGradient.SetKeys(
            {{Color(0.3f, 0.6f, 1.f), 0.f}, {Color::white(), 0.5f}, {Color(0.3f, 0.6f, 1.f), 1.f}}, {{1.f, 0.f}, {1.f, 1.f}});
        // Items leave the template switched off, so whoever takes one has to place it and turn it
        // on.
        go->SetActive(false);
        return go;
    }};
    // Null entries are skipped, so a scene may pass a widget it did not build. A real entry needs
    // a RectTransform, which anything made by Node has.
    for (GameObject* clear : keepClear)
        if (clear) indicators->keepClear.emplace_back(clear->GetComponent<RectTransform>());
    return indicators;
}

GameObject* BuildJoystick(Transform* parent) {
    // The whole screen under the buttons takes the finger; the ring waits at the bottom between touches.
    Joystick* stick = Joystick::Create(parent);
    // First among its siblings means drawn beneath them and last to be offered a touch, so buttons
    // beside it still get theirs. Sending another full-screen widget to the first place afterwards
    // would undo this.
    stick->transform()->SetAsFirstSibling();
    stick->visibleAtRest = true;
    // The ring may be missing, in which case the stick is returned with the place Create gave it.
    if (RectTransform* ring = stick->background.get()) {
        ring->set_anchorMin({0.5f, 0});
        ring->set_anchorMax({0.5f, 0});
        ring->set_anchoredPosition({0, 170});
    }
    return stick->gameObject();
}

// `ui` and `countText` must not be null: both are written without a test. The count label goes out
// through the pointer because the caller, not the panel, receives it.
GameObject* BuildHalfTime(BaseUIManager* ui, Transform* canvas, Text** countText) {
    GameObject* root = Fill("HalfTime", canvas);
    auto* panel = root->AddComponent<HalfTimeUI>();
    Ref<HalfTimeUI> p(panel);
    // The background tap goes on after an interstitial.
    GameObject* back = Fill("Background", root->transform());
    // Made before the grow button, so it lies beneath it. Built later, this full-screen sheet
    // would cover the button and take its taps.
    Box(back, Color(0, 0, 0, 0.55f));
    back->AddComponent<Button>()->onClick.Subscribe([p] {
        if (p) p->Callback_Button_EndHalfTime();
    });
    panel->Background = back;
    Label(Node("Title", root->transform(), {0.5f, 0.7f}, {0.5f, 0.7f}, {0, 0}, {480, 70}), T("TXT_HALF_TIME"), 52, ACCENT);
    *countText = Label(Node("Count", root->transform(), {0.5f, 0.58f}, {0.5f, 0.58f}, {0, 0}, {200, 120}), "5", 96,
                       Color::white());
    Button* grow = MakeButton("GetBigger", root->transform(), {0, -80}, {300, 80}, T("TXT_HALF_TIME_GROW"),
                              Color(0.2f, 0.75f, 0.3f, 1), [p] {
                                  if (p) p->Callback_Button_GetBigger();
                              });
    panel->HalfTimeGetBigger = grow->gameObject();
    GameObject* cont = Node("ClickToContinue", root->transform(), {0.5f, 0.2f}, {0.5f, 0.2f}, {0, 0}, {480, 40});
    Label(cont, T("TXT_HALF_TIME_CONTINUE"), 26, Color::white());
    panel->ClickToContinueText = cont;
    // These parts are switched off one by one as well as with the root. Turning the root on
    // therefore shows just the title and the count; the grow button, the continue line and the tap
    // sheet each need their own switch, and without the sheet a background tap does not end the
    // pause.
    grow->gameObject()->SetActive(false);
    cont->SetActive(false);
    back->SetActive(false);
    root->SetActive(false);
    ui->HalfTime = root;
    return root;
}

ExtraTimeUI* BuildExtraTime(BaseUIManager* ui, Transform* canvas) {
    // Placed on a root object of its own, so hiding the panel does not switch it off.
    GameObject::Create("TriggerManager")->AddComponent<TriggerManager>();
    GameObject* root = Fill("ExtraTime", canvas);
    Box(root, Color(0, 0, 0, 0.6f));
    auto* panel = root->AddComponent<ExtraTimeUI>();
    Ref<ExtraTimeUI> p(panel);
    GameObject* box = Node("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 420});
    Box(box, PANEL, Sprite::RoundedRect());
    Text* title = Label(Node("Title", box->transform(), {0.5f, 1}, {0.5f, 1}, {0, -70}, {440, 100}),
                        T("TXT_EXTRA_TIME_TITLE"), 30, Color::white());
    title->set_supportRichText(true);
    panel->extraTimeTitle = title;
    GameObject* timer = Node("Countdown", box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {120, 80});
    auto* trigger = timer->AddComponent<ExtraTimeUITrigger>();
    trigger->extratimeUI = panel;
    trigger->countdownText = Label(timer, "5", 64, ACCENT);
    // Holds both answers so that one switch hides them together. The refuse button ends at -90 -
    // 70 - 20 = -180, which is 30 inside the panel's lower edge at -210.
    GameObject* buttons = Node("Buttons", box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {440, 200});
    Button* take = MakeButton("Take", buttons->transform(), {0, 20}, {300, 90}, "+ 30\nSeconds!",
                              Color(0.2f, 0.75f, 0.3f, 1), [p] {
                                  if (p) p->CALLBACK_TakeExtraTime();
                              });
    panel->getMoreButtontext = take->GetComponentInChildren<Text>();
    // The clear colour leaves just the words visible, which makes refusing look lighter than
    // taking.
    MakeButton("Refuse", buttons->transform(), {0, -70}, {200, 40}, T("TXT_GAME_NO_THANKS"), Color(0, 0, 0, 0), [p] {
        if (p) p->CALLBACK_RefuseExtraTime();
    });
    panel->buttonGroup = buttons;
    // The caller gets an answer even when the panel is gone: `onClosed` is then called at once
    // with 0, so a match waiting on it can go on. In that branch an empty function would throw.
    ui->extraTimeUI = [p](std::function<void(int)> onClosed) {
        if (p) p->Show(std::move(onClosed));
        else onClosed(0);
    };
    return panel;
}

// Call it after the widgets it has to cover, since later siblings draw on top. The object starts
// switched off, so raising the group's alpha alone shows nothing.
void BuildBlackScreen(BaseUIManager* ui, Transform* canvas) {
    GameObject* black = Fill("BlackScreen", canvas);
    Box(black, Color::black());
    ui->blackScreen = black->AddComponent<CanvasGroup>();
    black->SetActive(false);
}

UITimer* BuildTimer(Transform* parent) {
    GameObject* timerObj = Node("Timer", parent, {0.5f, 1}, {0.5f, 1}, {0, -40}, {200, 50});
    Box(Fill("Back", timerObj->transform()), PANEL, Sprite::RoundedRect());
    auto* timer = timerObj->AddComponent<UITimer>();
    timer->timeText = Label(Fill("Text", timerObj->transform()), "02:00", 36, Color::white());
    return timer;
}

// The CanvasGroup is on the component's own object, so the hint can fade through its alpha while
// the component keeps running.
UITutorial* BuildTutorial(Transform* parent) {
    GameObject* tutorialObj = Node("Tutorial", parent, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {480, 60});
    auto* tutorial = tutorialObj->AddComponent<UITutorial>();
    tutorial->content = tutorialObj->AddComponent<CanvasGroup>();
    Label(tutorialObj, T("TXT_GAME_TUTORIAL"), 24, Color::white());
    return tutorial;
}

// Both pointers are written without a test, so neither may be null.
void BuildRemainingTimeAlerts(Transform* parent, UIRemainingTime** alert, UITimer** finalAlert) {
    GameObject* alertObj = Node("RemainingTime", parent, {0.5f, 0.75f}, {0.5f, 0.75f}, {0, 0}, {480, 60});
    auto* remaining = alertObj->AddComponent<UIRemainingTime>();
    GameObject* alertContent = Fill("Content", alertObj->transform());
    remaining->content = alertContent;
    remaining->remainingTimeText = Label(alertContent, "", 40, ACCENT);
    *alert = remaining;

    // The last seconds use the same UITimer type as the clock at the top, so a search by type
    // could find either one. Keep the pointer handed back.
    GameObject* finalObj = Node("FinalRemainingTime", parent, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {300, 120});
    auto* finalTimer = finalObj->AddComponent<UITimer>();
    finalTimer->timeText = Label(finalObj, "", 90, Color(1, 0.3f, 0.25f, 1));
    *finalAlert = finalTimer;
}

// The plain and the rewarded continue buttons fill the same rectangle and both are left on, so the
// screen has to hide one of them.
EndButtons BuildEndButtons(BaseUIManager* ui, Transform* root, float continueY, float eventY,
                           std::function<void()> onContinue) {
    EndButtons out;
    Ref<BaseUIManager> u(ui);
    GameObject* cont = Node("Continue", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, continueY}, {480, 160});
    out.continueGroup = cont->AddComponent<CanvasGroup>();
    // `onContinue` is copied here, not moved, because the "no thanks" button below needs it too.
    out.continueNormal = MakeButton("ContinueButton", cont->transform(), {0, 0}, {300, 70}, T("TXT_GAME_CONTINUE"),
                                    Color(0.2f, 0.55f, 1, 1), onContinue)
                             ->gameObject();
    out.continueRewarded = MakeButton("ContinueRVButton", cont->transform(), {0, 0}, {300, 70}, "REWARD X2",
                                      Color(0.2f, 0.75f, 0.3f, 1), [u] {
                                          if (u) u->CALLBACK_BUTTON_ReloadGameWithRewarded();
                                      });
    // A child of the rewarded button, so it appears and disappears with it.
    MakeButton("NoThanks", out.continueRewarded->transform(), {0, -60}, {200, 40}, T("TXT_GAME_NO_THANKS"),
               Color(0, 0, 0, 0), onContinue);
    GameObject* ev = Node("EventMode", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, eventY}, {480, 80});
    out.eventGroup = ev->AddComponent<CanvasGroup>();
    out.eventButton = MakeButton("EventButton", ev->transform(), {0, 0}, {340, 70}, T("TXT_GAME_EVENT_MODE"),
                                 Color(1, 0.75f, 0.1f, 1), [u] {
                                     if (u) u->CALLBACK_BUTTON_ReloadGameWithEventGameMode();
                                 });
    return out;
}

EndButtons BuildEndButtons(BaseUIManager* ui, Transform* root, float continueY, float eventY) {
    Ref<BaseUIManager> u(ui);
    // The Ref is tested when the button is tapped, not now, as the manager may be gone by then.
    return BuildEndButtons(ui, root, continueY, eventY, [u] {
        if (u) u->CALLBACK_BUTTON_ReloadGame();
    });
}

RewardStars BuildRewardStars(Transform* root, const std::string& countName, Vector2 icon, Vector2 count,
                             Vector2 countSize, const std::string& text) {
    RewardStars out;
    out.icon = Node("StarIcon", root, {0.5f, 0.5f}, {0.5f, 0.5f}, icon, {48, 48});
    Box(out.icon, Color(1, 0.84f, 0, 1), Sprite::Circle());
    // Aligned to the left so that a longer number grows away from the icon instead of into it.
    out.count = Label(Node(countName, root, {0.5f, 0.5f}, {0.5f, 0.5f}, count, countSize), text,
                      40, Color(1, 0.84f, 0, 1), TextAnchor::MiddleLeft);
    return out;
}

}  // namespace content::modes
