/*
 * Builds the news button with its unread badge, and the popup it opens, entirely in code. The
 * button's NewsMenuButton is the hub: it holds the badge and the popup view, and both the news
 * button and the close button call it. The popup view gets its widgets, a list container and an
 * entry template through its fields. Everything is wired while active and hidden at the end, and
 * the caller gets back the button's object.
 */
#include "content/home/NewsTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIBuilder.h"
#include "game/Newsfeed/UI/ListItemNewsfeeedThumbView.h"
#include "game/Newsfeed/UI/NewsMenuButton.h"
#include "game/Newsfeed/UI/NewsPopupView.h"
#include "game/foundation/App.h"
#include "game/foundation/Links.h"
#include "game/foundation/LocalizationManager.h"
#include "game/match/GameModeManager.h"
#include "game/match/modes/ModeLauncher.h"
#include "game/ui/QixPressable.h"
#include "game/ui/QixPulse.h"

namespace content {

using namespace engine;
using Quobix::Newsfeed::UI::View::ListItemNewsfeeedThumbView;
using Quobix::Newsfeed::UI::View::NewsMenuButton;
using Quobix::Newsfeed::UI::View::NewsPopupView;

namespace {

const Color PANEL{0.13f, 0.16f, 0.24f, 1.f};
const Color ENTRY{0.22f, 0.27f, 0.38f, 1.f};
const Color ACCENT{0.98f, 0.36f, 0.3f, 1.f};
const Color ACTION{0.2f, 0.75f, 0.3f, 1.f};

// Looks the text up when called, so a label built with it holds the translation current at build
// time.
std::string T(const char* key) { return LocalizationManager::GetTranslation(key); }

// Returns its argument so that a position can be set inside a longer expression.
RectTransform* At(RectTransform* r, const Vector2& pos) {
    r->set_anchoredPosition(pos);
    return r;
}

// Labels ignore raycasts, so a click on the text reaches the button or entry under it.
Text* Label(const std::string& name, Transform* parent, const std::string& text, int size, const Vector2& box,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = UI::CreateText(name, parent, text, size, Color::white(), box);
    t->set_alignment(align);
    t->raycastTarget = false;
    return t;
}

// One list entry: its button selects the item.
Prefab EntryTemplate() {
    // The lambda runs for each entry made from the template and builds a fresh object under the
    // given parent. Offsets count from the centre of the 440 x 84 entry: the thumb spans x -212 to
    // -140, the title -120 to 180 and the unread dot 195 to 215, so they don't overlap.
    return Prefab{"NewsItem", [](Transform* parent) {
                      Image* bg = UI::CreateImage("NewsItem", parent, Sprite::RoundedRect(), ENTRY, {440, 84});
                      bg->set_type(Image::Type::Sliced);
                      GameObject* go = bg->gameObject();
                      auto* view = go->AddComponent<ListItemNewsfeeedThumbView>();
                      Image* thumb = UI::CreateImage("Thumb", go->transform(), nullptr, Color::white(), {72, 72});
                      thumb->raycastTarget = false;
                      At(thumb->rectTransform(), {-176, 0});
                      view->thumbImage = thumb;
                      view->titleText = Label("Title", go->transform(), "", 24, {300, 72}, TextAnchor::MiddleLeft);
                      At(view->titleText->rectTransform(), {30, 0});
                      Image* dot = UI::CreateImage("Unread", go->transform(), Sprite::Circle(), ACCENT, {20, 20});
                      dot->raycastTarget = false;
                      At(dot->rectTransform(), {205, 26});
                      view->rooster = dot->gameObject();
                      auto* button = go->AddComponent<Button>();
                      // The handler holds a Ref and tests it before the call, instead of relying
                      // on a raw pointer that could outlive the view.
                      Ref<ListItemNewsfeeedThumbView> v(view);
                      button->onClick.Subscribe(view, [v] {
                          if (v) v->OnClick();
                      });
                      return go;
                  }};
}

}  // namespace

GameObject* BuildNewsScreens(Transform* canvas) {
    // The button, in the home screen's top-right corner, hidden until the home screen shows it.
    Button* button = UI::CreateButton("NewsButton", canvas, T("TXT_NEWS_BUTTON"), {130, 70}, {0.3f, 0.55f, 0.95f, 1});
    RectTransform* br = button->rectTransform();
    // With both anchors in the top-right corner, the offset is measured from there and the button
    // keeps its place at any canvas size.
    br->set_anchorMin({1, 1});
    br->set_anchorMax({1, 1});
    At(br, {-85, -60});
    button->gameObject()->AddComponent<Quobix::UI::QixButton>();
    auto* menu = button->gameObject()->AddComponent<NewsMenuButton>();
    Image* badge = UI::CreateImage("NewsBadge", button->transform(), Sprite::Circle(), ACCENT, {36, 36});
    badge->raycastTarget = false;
    At(badge->rectTransform(), {58, 28});
    menu->roosterImage = badge;
    menu->roosterText = Label("NewsCount", badge->transform(), "0", 20, {36, 36});
    auto* pulse = badge->gameObject()->AddComponent<Quobix::UI::QixPulse>();
    // The pulse sits on the badge, so the badge animates and the button itself stays still.
    menu->pulses.emplace_back(pulse);

    // The popup draws above every other home widget.
    RectTransform* layer = UI::CreateRect("NewsLayer", canvas);
    layer->Stretch();
    auto* layerCanvas = layer->gameObject()->AddComponent<Canvas>();
    // Gives the layer a sorting order of its own instead of its parent canvas's.
    layerCanvas->overrideSorting = true;
    layerCanvas->sortingOrder = 20;

    // Created before the panel so that it lies behind it, dimming the rest of the screen.
    Image* blocker = UI::CreateImage("NewsBlocker", layer->transform(), nullptr, {0, 0, 0, 0.6f});
    blocker->rectTransform()->Stretch();

    // The children are placed by hand from the panel's centre, whose height runs from 430 to -430.
    // Going down, the header ends at 370, the title at 323, the image at 55, the text at -60, the
    // list at -350 and the buttons at -417. Making one taller means moving those below it.
    Image* panel = UI::CreateImage("NewsPopup", layer->transform(), Sprite::RoundedRect(), PANEL, {500, 860});
    panel->set_type(Image::Type::Sliced);
    auto* popup = panel->gameObject()->AddComponent<NewsPopupView>();
    Transform* p = panel->transform();
    popup->blocker = blocker->gameObject();
    At(Label("Header", p, T("TXT_NEWS_TITLE"), 34, {400, 50})->rectTransform(), {0, 395});
    popup->titleText = Label("NewsTitle", p, "", 28, {460, 44});
    At(popup->titleText->rectTransform(), {0, 345});
    Image* main = UI::CreateImage("NewsMainImage", p, nullptr, Color::white(), {460, 260});
    main->raycastTarget = false;
    At(main->rectTransform(), {0, 185});
    // Starts hidden, as it has no sprite yet and would show as a plain white block.
    main->gameObject()->SetActive(false);
    popup->mainImage = main;
    popup->contentText = Label("NewsText", p, "", 22, {460, 110}, TextAnchor::UpperLeft);
    At(popup->contentText->rectTransform(), {0, -5});
    // The list scrolls in its view once the feed holds more items than it shows.
    Image* view = UI::CreateImage("NewsListView", p, nullptr, Color(0, 0, 0, 0), {440, 280});
    At(view->rectTransform(), {0, -210});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* list = UI::CreateRect("NewsList", view->transform(), {440, 280});
    list->set_anchorMin({0.5f, 1});
    list->set_anchorMax({0.5f, 1});
    // Top anchors and a top pivot keep the first entry at the top of the view while the list grows
    // downwards.
    list->set_pivot({0.5f, 1});
    At(list, {0, 0});
    // Replaces the initial height of 280 with what the entries need. Three take 3 * 84 + 2 * 8 =
    // 268 and fit the view; four take 360 and have to scroll.
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = list;
    auto* stack = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    stack->spacing = 8;
    stack->childAlignment = TextAnchor::UpperCenter;
    // The four switches below leave each entry at the 440 x 84 its template sets; the group only
    // stacks them.
    stack->childControlWidth = false;
    stack->childControlHeight = false;
    stack->childForceExpandWidth = false;
    stack->childForceExpandHeight = false;
    popup->thumbNewsItemContainer = list->transform();
    popup->listItemNewsfeedthumbTemplate = EntryTemplate();
    Button* action = UI::CreateButton("NewsActionButton", p, T("TXT_NEWS_ACTION"), {220, 64}, ACTION);
    At(action->rectTransform(), {-110, -385});
    action->gameObject()->AddComponent<Quobix::UI::QixButton>();
    // No click handler is attached here; the popup view receives the button through this field.
    popup->cTAButton = action;
    Button* close = UI::CreateButton("NewsCloseButton", p, T("TXT_NEWS_CLOSE"), {180, 64}, {0.45f, 0.48f, 0.55f, 1});
    At(close->rectTransform(), {130, -385});
    close->gameObject()->AddComponent<Quobix::UI::QixButton>();
    menu->newsPopupView = popup;

    // One Ref serves both handlers. Closing goes through the menu as well, so opening and closing
    // stay in one component.
    Ref<NewsMenuButton> m(menu);
    button->onClick.Subscribe(menu, [m] {
        if (m) m->ShowNewsfeed();
    });
    close->onClick.Subscribe(menu, [m] {
        if (m) m->HideNewsfeed();
    });
    button->gameObject()->SetActive(false);
    // The blocker and the panel are hidden separately because they are siblings. Their layer stays
    // active, so both must be switched on to show the popup.
    blocker->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(false);

    return button->gameObject();
}

}  // namespace content
