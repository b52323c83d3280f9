/*
 * Builds one canvas filled with the game's UI widgets and keeps them in motion without input.
 * Build lays out the pager with its tabs, the carousel, buttons, bars, panels and the coin burst,
 * then hands references to a driver object. Once started, the driver uses two timers, one for
 * bursts and one for a tick counter whose remainders decide which widget does what. Describe finds
 * the live widgets again by type and reports their state as JSON, including the counters the
 * driver keeps.
 */
#include "content/test/ui/WidgetGalleryScene.h"

#include <any>
#include <string>

#include "content/BuildList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "game/ui/QixFlash.h"
#include "game/ui/QixHealthBar.h"
#include "game/ui/QixLoadingPanel.h"
#include "game/ui/QixNavigationButton.h"
#include "game/ui/QixPopup.h"
#include "game/ui/QixPressable.h"
#include "game/ui/QixPulse.h"
#include "game/ui/QixSlider.h"
#include "game/ui/QixSnapScrollRect.h"
#include "game/ui/QixTextFlash.h"
#include "game/ui/QixTimer.h"
#include "game/ui/SnapScrollView.h"

namespace content {

using namespace engine;
using namespace Quobix::UI;

namespace {

// Shared by pages, tabs and cards. Pages and tabs index it directly, so PAGES may not exceed these
// five entries; the cards wrap around.
const Color PAGE_COLORS[] = {{0.95f, 0.45f, 0.35f}, {0.95f, 0.75f, 0.25f}, {0.4f, 0.8f, 0.45f},
                             {0.3f, 0.6f, 0.95f}, {0.7f, 0.45f, 0.9f}};

Text* Label(const std::string& name, Transform* parent, const std::string& text, int size,
            const Color& color = Color::white()) {
    Text* t = UI::CreateText(name, parent, text, size, color);
    t->set_alignment(TextAnchor::MiddleCenter);
    return t;
}

RectTransform* Place(RectTransform* r, const Vector2& pos) {
    r->set_anchoredPosition(pos);
    return r;
}

// The popup the gallery opens: a card with a title taken from its data.
struct GalleryPopupData : QixPopupData {
    std::string title;
};

// Opens and closes at once, without a transition. The opening and closing hooks run on either side
// of the activity switch, and Close shares its path with CloseInstant so both give the same
// sequence.
class GalleryPopup : public QixPopup<GalleryPopupData> {
public:
    Ref<Text> title;
    void Open(const std::any& data) override {
        OnPopupOpening();
        // The pointer form of any_cast gives null for data of another type instead of throwing, so
        // the popup still opens, with its previous title.
        if (const auto* d = std::any_cast<GalleryPopupData>(&data); d && title) title->set_text(d->title);
        gameObject()->SetActive(true);
        OnPopupOpened();
    }
    void Close() override { CloseInstant(); }
    void CloseInstant() override {
        OnPopupClosing();
        gameObject()->SetActive(false);
        OnPopupClosed();
    }
};

// Keeps the gallery moving: bursts, presses, flashes, fills and panels on timers.
class GalleryDriver : public MonoBehaviour {
public:
    Ref<QixTimer> timer;
    Ref<QixCurrencyExplosion> burst;
    Ref<RectTransform> burstFrom, burstTo;
    Ref<QixSelectable> selectable;
    Ref<QixFlash> flash;
    Ref<QixHealthBar> healthBar;
    Ref<QixLoadingPanel> loading;
    Ref<GameObject> bouncePanel;
    Ref<GalleryPopup> popup;
    // The first two count burst events for Describe; ticks sets the phase of the repeating actions
    // in Tick and starts at 0, so the first tick is number 1.
    int arrivals = 0, bursts = 0, ticks = 0;

    void Start() override {
        if (burst) {
            // Both handlers are attached before the timers start, so the first burst is already
            // counted.
            burst->ObjectComplete.Subscribe(this, [this] { ++arrivals; });
            burst->ExplosionComplete.Subscribe(this, [this](QixCurrencyExplosion*) { ++bursts; });
        }
        // Starts full, so that the first tick, an odd one, has a drop to 40 to show.
        if (healthBar) healthBar->Set(100, 100);
        // Without a timer nothing below is driven, though the burst handlers and the full health
        // bar are already set.
        if (!timer) return;
        timer->StartTimerTween(3.f, -1, [this] { Burst(); }, true);
        timer->StartTimerTween(1.f, -1, [this] { Tick(); }, true);
    }

private:
    void Burst() {
        if (burst) burst->Trigger(WidgetGalleryScene::BURST_ICONS, burstFrom.get(), burstTo.get());
    }
    void Tick() {
        ++ticks;
        // Down and up are sent in the same tick, so the selectable sees a whole press and is not
        // left held between ticks.
        if (QixSelectable* s = selectable.get()) {
            PointerEventData e;
            s->OnPointerDown(e);
            s->OnPointerUp(e);
        }
        if (flash) flash->Highlight();
        // Odd ticks drop the bar to 40 and even ticks refill it to 100; the loading panel follows
        // the same beat, fading in on odd ticks and out on even ones.
        if (healthBar) healthBar->Animate(100, ticks % 2 ? 40 : 100);
        if (loading) ticks % 2 ? loading->FadeIn() : loading->FadeOut();
        // Switching the panel off and on within one tick enables it afresh on ticks 3, 6, 9 and so
        // on. It ends active either way.
        if (GameObject* p = bouncePanel.get(); p && ticks % 3 == 0) {
            p->SetActive(false);
            p->SetActive(true);
        }
        // A cycle of four ticks: opens at 2, closes at 4, opens again at 6. The title carries the
        // tick number, so "POPUP 2" is followed by "POPUP 6", which shows that new data arrived.
        if (GalleryPopup* p = popup.get(); p && ticks % 4 == 2) {
            GalleryPopupData data;
            data.title = "POPUP " + std::to_string(ticks);
            p->Open(data);
        } else if (p && ticks % 4 == 0) {
            p->Close();
        }
    }
};

// Fixes the half bar's geometry, then fills it halfway.
struct HalfFill : MonoBehaviour {
    Ref<QixSlider> bar;
    void Start() override {
        if (!bar) return;
        // Init has to come before SetFill because BuildPager's sibling code in Build turns off
        // initOnAwake for this bar, so nothing else here initialises it.
        bar->Init();
        bar->SetFill(0.5f);
    }
};

// Makes a plain white image tinted with the colour and puts a slider on the same object. The half
// bar and the health bar's four layers all come from here.
QixSlider* Bar(const std::string& name, Transform* parent, const Color& color, const Vector2& size) {
    Image* i = UI::CreateImage(name, parent, Sprite::White(), color, size);
    auto* s = i->gameObject()->AddComponent<QixSlider>();
    s->initOnAwake = true;
    return s;
}

// Builds a masked window over a strip of pages laid side by side, then a row of tabs beneath it.
// The tab bar is given the scroll rect as its target, and a tab click passes its index to that
// bar, so page i and tab i must be created in the same order.
void BuildPager(Transform* canvas) {
    Image* view = UI::CreateImage("Pager", canvas, Sprite::White(), {0, 0, 0, 0.25f},
                                  {WidgetGalleryScene::PAGE_WIDTH, 200});
    Place(view->rectTransform(), {0, 330});
    // The strip is as wide as all pages together; the mask hides those outside the one-page
    // window.
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = UI::CreateRect("PagerContent", view->transform(),
                                   {WidgetGalleryScene::PAGE_WIDTH * WidgetGalleryScene::PAGES, 200});
    // Anchors and pivot sit at the left edge, so x = 0 shows the first page and moving the strip
    // left by one PAGE_WIDTH shows the next.
    content->set_anchorMin({0, 0.5f});
    content->set_anchorMax({0, 0.5f});
    content->set_pivot({0, 0.5f});
    content->set_anchoredPosition({0, 0});
    for (int i = 0; i < WidgetGalleryScene::PAGES; ++i) {
        Image* page = UI::CreateImage("Page" + std::to_string(i), content->transform(), Sprite::RoundedRect(),
                                      PAGE_COLORS[i], {WidgetGalleryScene::PAGE_WIDTH - 20, 180});
        page->set_type(Image::Type::Sliced);
        page->rectTransform()->set_anchorMin({0, 0.5f});
        page->rectTransform()->set_anchorMax({0, 0.5f});
        // Measured from the strip's left edge to the page's centre: page 0 is at half a width,
        // page 2 at two and a half. Pages are 20 narrower than their slot, which leaves 10 free on
        // each side.
        Place(page->rectTransform(), {WidgetGalleryScene::PAGE_WIDTH * (i + 0.5f), 0});
        Text* t = Label("Label", page->transform(), "PAGE " + std::to_string(i + 1), 40);
        // The label takes no pointer hits, so they go to the page behind it.
        t->raycastTarget = false;
    }
    auto* pager = view->gameObject()->AddComponent<QixSnapScrollRect>();
    pager->content = content;
    pager->vertical = false;
    pager->snapThreshold = 0.2f;

    auto* bar = UI::CreateRect("Tabs", canvas, {WidgetGalleryScene::PAGE_WIDTH, 56});
    Place(bar, {0, 200});
    auto* row = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childForceExpandWidth = true;
    auto* tabs = bar->gameObject()->AddComponent<QixNavigationButtonBar>();
    tabs->targetScrollRect = pager;
    for (int i = 0; i < WidgetGalleryScene::PAGES; ++i) {
        Button* b = UI::CreateButton("Tab" + std::to_string(i), bar->transform(), std::to_string(i + 1), {90, 56},
                                     PAGE_COLORS[i] * 0.8f);
        // Each tab gets the same flexible width, so none starts out wider than the others.
        b->gameObject()->AddComponent<LayoutElement>()->set_flexibleWidth(0.8f);
        Image* marker = UI::CreateImage("Active", b->transform(), Sprite::White(), Color::white(), {60, 6});
        // Anchored to the middle of the tab's bottom edge, so the marker stays there when the
        // layout row resizes the tab.
        marker->rectTransform()->set_anchorMin({0.5f, 0});
        marker->rectTransform()->set_anchorMax({0.5f, 0});
        Place(marker->rectTransform(), {0, 5});
        marker->raycastTarget = false;
        Image* icon = UI::CreateImage("Icon", b->transform(), Sprite::Circle(), Color::white(), {16, 16});
        Place(icon->rectTransform(), {30, 16});
        icon->raycastTarget = false;
        auto* nav = b->gameObject()->AddComponent<QixNavigationButton>();
        nav->icon = icon;
        nav->activeState = marker;
        // The click handler holds a Ref and tests it, so a click that comes after the bar is gone
        // does nothing. The index is copied, which gives each tab its own.
        Ref<QixNavigationButtonBar> bars(tabs);
        b->onClick.Subscribe(b, [bars, i] {
            if (bars) bars->ButtonClick(i);
        });
    }
}

// Builds a row of cards centred on the content's middle, each with its own canvas so that the
// highlighted one can be drawn over its neighbours. The handler at the end moves that front place
// whenever another card is highlighted.
void BuildCarousel(Transform* canvas) {
    using S = WidgetGalleryScene;
    Image* view = UI::CreateImage("Carousel", canvas, Sprite::White(), {0, 0, 0, 0.15f}, {S::CARD_WIDTH + 200, 180});
    Place(view->rectTransform(), {0, 60});
    // The content exceeds the view by CARD_SPACING * (CARDS - 1), the distance between the first
    // and last card centres. That is just enough travel to bring either end card to the middle.
    const float contentWidth = S::CARD_SPACING * (S::CARDS - 1) + (S::CARD_WIDTH + 200);
    auto* content = UI::CreateRect("CarouselContent", view->transform(), {contentWidth, 170});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    auto* carousel = view->gameObject()->AddComponent<SnapScrollView>();
    for (int i = 0; i < S::CARDS; ++i) {
        Image* card = UI::CreateImage("Card" + std::to_string(i), content->transform(), Sprite::RoundedRect(),
                                      PAGE_COLORS[(i + 2) % 5], {S::CARD_WIDTH, 150});
        card->set_type(Image::Type::Sliced);
        // Spreads the cards evenly around 0: three cards would stand at minus one spacing, 0 and
        // plus one spacing.
        const float x = S::CARD_SPACING * i - S::CARD_SPACING * (S::CARDS - 1) / 2.f;
        Place(card->rectTransform(), {x, 0});
        auto* element = card->gameObject()->AddComponent<SnapScrollViewElement>();
        // The content has to move the opposite way to centre a card, hence the minus: a card at x
        // = 300 needs the content at -300. Rounding to nearest avoids cutting off a fraction.
        element->SetXPosition(static_cast<int>(std::lround(-x)));
        Text* t = Label("Label", card->transform(), "CARD " + std::to_string(i + 1), 30, Color::black());
        t->raycastTarget = false;
        // The card that starts centred sorts itself over its neighbours.
        auto* own = card->gameObject()->AddComponent<Canvas>();
        own->overrideSorting = true;
        // Integer division picks the middle card, index 2 of five. The values 10 and -1 must match
        // those in the highlight handler below.
        own->sortingOrder = i == S::CARDS / 2 ? 10 : -1;
    }
    Ref<SnapScrollView> c(carousel);
    carousel->OnElementHighlighted.Subscribe(carousel, [c](int index) {
        if (!c) return;
        // Walks over all elements, so the card that loses the highlight drops back to -1 in the
        // same pass. Elements that are gone or have no canvas are skipped.
        for (size_t i = 0; i < c->elements().size(); ++i)
            if (auto* e = c->elements()[i].get())
                if (auto* own = e->GetComponent<Canvas>()) own->sortingOrder = static_cast<int>(i) == index ? 10 : -1;
    });
}

}  // namespace

// Creates the camera and canvas first, since the widgets need the canvas as parent, and the driver
// near the end, when the widgets it refers to exist. Positions are offsets from each rect's
// anchors, so the corner pieces set their anchors explicitly.
void WidgetGalleryScene::Build() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->AddComponent<Camera>()->backgroundColor = {0.12f, 0.14f, 0.2f, 1.f};
    Canvas* canvas = UI::CreateCanvas("GalleryCanvas");
    Transform* root = canvas->transform();

    Text* title = Label("Title", root, "WIDGETS", 40);
    Place(title->rectTransform(), {0, 440});
    title->gameObject()->AddComponent<QixTextFlash>()->startAlpha = 1;

    BuildPager(root);
    BuildCarousel(root);

    // Press feedback: a button, a selectable with its glow, a bare pressable, a flash.
    Button* button = UI::CreateButton("GalleryButton", root, "BUTTON", {201, 61});
    Place(button->rectTransform(), {-130, -90});
    button->gameObject()->AddComponent<QixButton>();
    Button* glowing = UI::CreateButton("GallerySelectable", root, "GLOW", {200, 60}, {0.9f, 0.35f, 0.5f, 1});
    Place(glowing->rectTransform(), {130, -90});
    // Kept for the driver, which presses this one on every tick; the plain button and the bare
    // pressable are left to real input.
    auto* selectable = glowing->gameObject()->AddComponent<QixSelectable>();
    selectable->set_AlphaTarget(0.8f);
    Image* pressable = UI::CreateImage("GalleryPressable", root, Sprite::Circle(), {0.3f, 0.85f, 0.6f, 1}, {70, 70});
    Place(pressable->rectTransform(), {-200, -180});
    pressable->gameObject()->AddComponent<QixPressable>();
    Image* flashing = UI::CreateImage("GalleryFlash", root, Sprite::RoundedRect(), {0.4f, 0.5f, 0.95f, 1}, {120, 70});
    flashing->set_type(Image::Type::Sliced);
    Place(flashing->rectTransform(), {-60, -180});
    auto* flash = flashing->gameObject()->AddComponent<QixFlash>();

    // A pulsing button (the attention pulse at its defaults).
    Button* pulsing = UI::CreateButton("PulseButton", root, "PULSE", {140, 60}, {0.95f, 0.6f, 0.2f, 1});
    Place(pulsing->rectTransform(), {110, -180});
    pulsing->gameObject()->AddComponent<QixPulse>();

    // Fill bars: a half bar, and a health bar animating between full and 40%.
    auto* halfBack = UI::CreateImage("HalfBarBack", root, Sprite::White(), {0, 0, 0, 0.5f}, {400, 24});
    Place(halfBack->rectTransform(), {0, -260});
    QixSlider* half = Bar("HalfBar", halfBack->transform(), {0.3f, 0.8f, 1.f, 1}, {400, 24});
    half->initOnAwake = false;  // fixed and filled by HalfFill below
    auto* health = UI::CreateRect("HealthBar", root, {400, 30});
    Place(health, {0, -310});
    // Holds the backing, the four bars and the label as one group. Later siblings draw over
    // earlier ones, so health covers damage, damage covers yellow and yellow covers white; a layer
    // below shows where those above have shrunk.
    auto* inner = UI::CreateRect("Inner", health->transform(), {400, 30});
    UI::CreateImage("Back", inner->transform(), Sprite::White(), {0.1f, 0.1f, 0.1f, 0.8f}, {400, 30});
    auto* hb = health->gameObject()->AddComponent<QixHealthBar>();
    hb->inner = inner;
    hb->highlightWhite = Bar("White", inner->transform(), Color::white(), {400, 30});
    hb->highlightYellow = Bar("Yellow", inner->transform(), {1, 0.85f, 0.2f, 1}, {400, 30});
    hb->damage = Bar("Damage", inner->transform(), {0.85f, 0.2f, 0.2f, 1}, {400, 30});
    hb->health = Bar("Health", inner->transform(), {0.3f, 0.85f, 0.35f, 1}, {400, 30});
    hb->label = Label("Label", inner->transform(), "100", 22);
    hb->labelFormat = "{0} / {1}";
    hb->healthSettings = {true, 0.15f, Ease::OutQuad, 0};
    hb->damageSettings = {true, 0.5f, Ease::InOutQuad, 0.25f};
    hb->scaleSettings = {true, 0.3f, Ease::OutBack, 0};
    hb->maxScale = 1.1f;

    // Panels: a loading panel fading in and out, a bouncing panel, a popup.
    Image* loadingRoot = UI::CreateImage("LoadingPanel", root, Sprite::RoundedRect(), {0.2f, 0.25f, 0.4f, 1}, {150, 70});
    loadingRoot->set_type(Image::Type::Sliced);
    Place(loadingRoot->rectTransform(), {-160, -380});
    // One canvas group fades the panel's image and text together, so neither needs its own alpha
    // handling.
    auto* group = loadingRoot->gameObject()->AddComponent<CanvasGroup>();
    auto* loadingText = Label("Content", loadingRoot->transform(), "LOADING", 22);
    auto* loading = loadingRoot->gameObject()->AddComponent<QixLoadingPanel>();
    loading->fadeContent = group;
    loading->content = loadingText->gameObject();
    loading->fadeInSettings = {0.4f, Ease::OutQuad};
    loading->fadeOutSettings = {0.4f, Ease::InQuad};
    Image* bounce = UI::CreateImage("BouncePanel", root, Sprite::RoundedRect(), {0.25f, 0.4f, 0.3f, 1}, {150, 70});
    bounce->set_type(Image::Type::Sliced);
    Place(bounce->rectTransform(), {0, -380});
    Label("Label", bounce->transform(), "PANEL", 22);
    bounce->gameObject()->AddComponent<QixPanel>();
    Image* popupRoot = UI::CreateImage("GalleryPopup", root, Sprite::RoundedRect(), {0.9f, 0.9f, 0.95f, 1}, {150, 70});
    popupRoot->set_type(Image::Type::Sliced);
    Place(popupRoot->rectTransform(), {160, -380});
    auto* popup = popupRoot->gameObject()->AddComponent<GalleryPopup>();
    popup->title = Label("Title", popupRoot->transform(), "POPUP", 22, Color::black());
    // Hidden only after its component and title are in place; the driver shows it for the first
    // time on tick 2.
    popupRoot->gameObject()->SetActive(false);

    // The burst: from the bottom-left corner into the top-right one, over everything.
    auto* from = UI::CreateRect("BurstSource", root, {60, 60});
    // Source and target are anchored to opposite corners, so the burst crosses the whole canvas
    // whatever its size. The offsets point inwards: 60 right and up here, 50 left and down at the
    // target.
    from->set_anchorMin({0, 0});
    from->set_anchorMax({0, 0});
    Place(from, {60, 60});
    Image* targetImage = UI::CreateImage("BurstTarget", root, Sprite::Circle(), {1, 0.8f, 0.2f, 1}, {60, 60});
    targetImage->rectTransform()->set_anchorMin({1, 1});
    targetImage->rectTransform()->set_anchorMax({1, 1});
    Place(targetImage->rectTransform(), {-50, -50});
    auto* burstGo = UI::CreateRect("Burst", root, {0, 0});
    // Fills the canvas and comes last among its children, so the icons are drawn above the other
    // widgets on it.
    burstGo->Stretch();
    auto* burst = burstGo->gameObject()->AddComponent<QixCurrencyExplosion>();
    burst->set_sprite(Sprite::Circle());
    burst->set_color({1, 0.82f, 0.25f, 1});
    // A canvas-wide graphic that accepted pointer hits would block the buttons beneath it.
    burst->raycastTarget = false;
    burst->size = 12;
    burst->alphaCurve = AnimationCurve::Linear(0, 1, 1, 0.8f);  // icons stay visible on the way in
    burst->collectInterval = 0.02f;
    burst->explodeDistanceRange = {60, 140};

    auto* driverGo = GameObject::Create("GalleryDriver");
    auto* driver = driverGo->AddComponent<GalleryDriver>();
    // The timer shares the driver's object. All these references must be set before the driver's
    // Start runs, because it subscribes to the burst and starts the timers there.
    driver->timer = driverGo->AddComponent<QixTimer>();
    driver->burst = burst;
    driver->burstFrom = from;
    driver->burstTo = targetImage->rectTransform();
    driver->selectable = selectable;
    driver->flash = flash;
    driver->healthBar = hb;
    driver->loading = loading;
    driver->bouncePanel = bounce->gameObject();
    driver->popup = popup;

    halfBack->gameObject()->AddComponent<HalfFill>()->bar = half;
}

// Reports only what it finds: a widget missing from the scene leaves its keys out, so with no
// gallery loaded the result is an empty object. The ordered JSON type keeps the keys in the order
// they are added here.
nlohmann::ordered_json WidgetGalleryScene::Describe() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (auto* pager = GameObject::FindObjectOfType<QixSnapScrollRect>()) {
        j["pagerPage"] = pager->ItemIndex();
        // A pager without content reports 0, whereas the carousel below omits its position in that
        // case.
        j["pagerContentX"] = pager->content ? pager->content->anchoredPosition().x : 0.f;
    }
    if (auto* carousel = GameObject::FindObjectOfType<SnapScrollView>()) {
        j["carouselCard"] = carousel->currentIndex();
        if (auto* scroll = carousel->GetComponent<ScrollRect>(); scroll && scroll->content)
            j["carouselContentX"] = scroll->content->anchoredPosition().x;
    }
    if (auto* driver = GameObject::FindObjectOfType<GalleryDriver>()) {
        j["burstArrivals"] = driver->arrivals;
        j["burstsComplete"] = driver->bursts;
    }
    if (auto* tabs = GameObject::FindObjectOfType<QixNavigationButtonBar>()) j["tabsSnapping"] = tabs->snapping;
    return j;
}

static SceneEntry widgetGallery(WidgetGalleryScene::BUILD_INDEX, WidgetGalleryScene::NAME,
                                [](Scene&) { WidgetGalleryScene::Build(); });

}  // namespace content
