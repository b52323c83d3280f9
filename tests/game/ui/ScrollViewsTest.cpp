// The pager with its tab bar, nested scroll views, and the snapping carousel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/ui/QixNavigationButton.h"
#include "game/ui/QixSnapScrollRect.h"
#include "game/ui/SnapScrollView.h"
#include "tests/game/ui/WidgetTestSupport.h"

using namespace engine;
using namespace Quobix::UI;

// Fixture for the pager tests. The two vectors record the snap events in the order they arrive, so
// a test can compare a whole history and also notice an event that should not have come.
class Pager : public WidgetTest {
protected:
    // A 500-wide view paging through `pages` pages, with one tab per page.
    void Build(int pages) {
        // The batch lives until Build returns, so the pages, the subscriptions and the tabs are in
        // place by the time it closes.
        World::Batch batch;
        Image* view = MakeImage("Pager", {500, 200});
        // With no pages the content still gets the width of one page, 500, rather than zero.
        auto* content = UI::CreateRect("Content", view->transform(), {500.f * std::max(1, pages), 200});
        // Anchors and pivot sit on the left edge, so x = 0 shows page 0 and paging forward moves
        // the content to negative x.
        content->set_anchorMin({0, 0.5f});
        content->set_anchorMax({0, 0.5f});
        content->set_pivot({0, 0.5f});
        content->set_anchoredPosition({0, 0});
        for (int i = 0; i < pages; ++i) {
            Image* page = UI::CreateImage("Page", content->transform(), Sprite::White(), Color::white(), {500, 200});
            page->rectTransform()->set_anchorMin({0, 0.5f});
            page->rectTransform()->set_anchorMax({0, 0.5f});
            // Half a page, 250, leads from a page's left edge to its centre: page 2 is centred
            // 1250 from the left edge of the content.
            page->rectTransform()->set_anchoredPosition({500.f * i + 250, 0});
        }
        pager = view->gameObject()->AddComponent<QixSnapScrollRect>();
        pager->content = content;
        pager->vertical = false;
        // The pair is the page left and the page headed for. The very first snap reports -1 as the
        // page left.
        pager->SnapStart.Subscribe([this](int a, int b) { starts.push_back({a, b}); });
        pager->SnapEnd.Subscribe([this](int i) { ends.push_back(i); });
        auto* bar = UI::CreateRect("Tabs", canvas->transform(), {500, 50});
        bar->set_anchoredPosition({0, -200});  // below the pager
        tabs = bar->gameObject()->AddComponent<QixNavigationButtonBar>();
        tabs->targetScrollRect = pager;
        for (int i = 0; i < pages; ++i) {
            Button* b = UI::CreateButton("Tab", bar->transform(), std::to_string(i), {90, 50});
            Image* marker = UI::CreateImage("Active", b->transform(), Sprite::White());
            Image* icon = UI::CreateImage("Icon", b->transform(), Sprite::White());
            b->gameObject()->AddComponent<LayoutElement>();
            auto* nav = b->gameObject()->AddComponent<QixNavigationButton>();
            nav->icon = icon;
            nav->activeState = marker;
        }
    }
    float P() { return pager->horizontalNormalizedPosition(); }
    // Presses at the screen centre, moves in equal steps with a frame after each, and releases.
    // The default 0.2 s gives six moves, so -360 travels 60 per frame. The same distance in fewer
    // seconds makes a faster fling. Under a thirtieth of a second n is 0, and the press is
    // followed directly by the release.
    void Drag(float dx, float seconds = 0.2f) {
        Vector2 at(270, 480);
        Input::InjectPointerDown(at);
        Frames(1);
        const int n = static_cast<int>(seconds * 30);
        for (int i = 1; i <= n; ++i) {
            Input::InjectPointerMove(at + Vector2(dx * i / n, 0));
            Frames(1);
        }
        Input::InjectPointerUp(at + Vector2(dx, 0));
        Frames(1);
    }
    QixSnapScrollRect* pager = nullptr;
    QixNavigationButtonBar* tabs = nullptr;
    std::vector<std::pair<int, int>> starts;
    std::vector<int> ends;
};

TEST_F(Pager, StartsOnPageZeroWithTabZeroActive) {
    Build(5);
    Frames(1);
    // Taking up the first page counts as a snap too, so both events have arrived by the end of the
    // first frame.
    EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{-1, 0}}));
    EXPECT_EQ(ends, std::vector<int>({0}));
    EXPECT_EQ(pager->ItemIndex(), 0);
    // Five pages have four gaps between them, so one page is 1 / 4 of the normalised range.
    EXPECT_FLOAT_EQ(pager->normalizedStep, 0.25f);
    ASSERT_EQ(tabs->buttons.size(), 5u);
    EXPECT_TRUE(tabs->buttons[0]->activeState->gameObject()->activeSelf());
    EXPECT_FALSE(tabs->buttons[1]->activeState->gameObject()->activeSelf());
    EXPECT_FALSE(tabs->snapping);
}

TEST_F(Pager, PageChoiceWithAThreshold) {
    Build(5);
    Frames(1);
    // The threshold is measured from the current page, so the cases need a known start: page 1
    // lies at 0.25.
    pager->SetInitialItemIndex(1);
    struct Case {
        float threshold, p;
        int page;
    } cases[] = {{0.2f, 0.31f, 2}, {0.2f, 0.28f, 1}, {0.2f, 0.19f, 0}, {0.f, 0.4f, 2}, {0.f, 1.3f, 4}, {0.f, -0.2f, 0}};
    // The threshold counts in pages. With 0.2, position 0.31 is 1.24 pages, 0.24 past page 1, so
    // page 2 wins; 0.28 is 1.12 and stays; 0.19 is 0.76, 0.24 back, and gives page 0. A threshold
    // of 0 takes the nearest page, so 0.4, which is 1.6 pages, gives 2. Positions outside 0 to 1
    // end on the first or last page.
    for (const Case& c : cases) {
        pager->snapThreshold = c.threshold;
        EXPECT_EQ(pager->ChoosePage(c.p, 0.25f), c.page) << c.threshold << " " << c.p;
    }
}

TEST_F(Pager, SwipesPageAndTabsFollow) {
    Build(5);
    Frames(1);
    // Up to 360 of the 500 is about 0.72 of a page, nearer to page 1 than to page 0. The twenty
    // frames afterwards let the snap run to its end.
    Drag(-360);
    Frames(20);
    EXPECT_EQ(pager->ItemIndex(), 1);
    EXPECT_NEAR(P(), 0.25f, 1e-3);
    EXPECT_TRUE(tabs->buttons[1]->activeState->gameObject()->activeSelf());
    EXPECT_FALSE(tabs->buttons[0]->activeState->gameObject()->activeSelf());
    EXPECT_FALSE(tabs->snapping);
    // A short drag back lands on the same page: no event.
    const size_t events = starts.size() + ends.size();
    // Forty is 0.08 of a page, so page 1 remains the nearest.
    Drag(40);
    Frames(20);
    EXPECT_EQ(pager->ItemIndex(), 1);
    EXPECT_EQ(starts.size() + ends.size(), events);
}

TEST_F(Pager, AnOverscrollRestsOnTheLastPage) {
    Build(5);
    Frames(1);
    // Page 4 is the last of five and lies at normalised position 1, so dragging further left pulls
    // the content beyond its end.
    pager->SetInitialItemIndex(4);
    Drag(-450, 0.1f);  // a fast fling past the end
    Frames(30);
    EXPECT_EQ(pager->ItemIndex(), 4);
    EXPECT_NEAR(P(), 1.f, 1e-3);
    // The position is sampled once the snap is over and compared 30 frames later, which would
    // expose a slow drift that a single check misses.
    const float x = pager->content->anchoredPosition().x;
    Frames(30);
    EXPECT_FLOAT_EQ(pager->content->anchoredPosition().x, x);  // no inertia or pull left over
    EXPECT_EQ(pager->velocity(), Vector2(0));
}

TEST_F(Pager, ADragThatInterruptsASnapEndsItAtItsTarget) {
    Build(5);
    Frames(1);
    tabs->ButtonClick(3);
    // Three frames leave the snap from page 0 to page 3 still under way.
    Frames(3);
    EXPECT_TRUE(tabs->snapping);
    tabs->ButtonClick(1);  // ignored while snapping
    const float x = pager->content->anchoredPosition().x;
    PointerEventData e;
    e.delta = Vector2(-20, 0);
    // The handler is called directly so that no frame passes. The drag takes the content over
    // where it stands, while the page index and SnapEnd go straight to the target and the tab bar
    // is released.
    pager->OnBeginDrag(e);
    EXPECT_EQ(pager->ItemIndex(), 3);
    EXPECT_EQ(ends.back(), 3);
    EXPECT_FALSE(tabs->snapping);
    EXPECT_FLOAT_EQ(pager->content->anchoredPosition().x, x);
    // The last start is still 0 to 3, which shows that the click on tab 1 began no snap of its
    // own.
    EXPECT_EQ(starts.back(), std::make_pair(0, 3));
}

TEST_F(Pager, TabsPastTheLastAreIgnored) {
    Build(5);
    Frames(1);
    const size_t n = starts.size();
    // Valid tabs are 0 to 4, so these two calls lie one step outside either end.
    tabs->ButtonClick(5);
    tabs->ButtonClick(-1);
    EXPECT_EQ(starts.size(), n);
}

TEST_F(Pager, FewerThanTwoPagesStayOnPageZero) {
    for (int pages : {0, 1}) {
        Build(pages);
        // The counts are cleared after Build, so the one warning expected below comes from the
        // first frame.
        Log::ResetCounts();
        Frames(1);
        EXPECT_EQ(Log::count(LogLevel::Warning), 1) << pages;
        Drag(-200);
        Frames(20);
        EXPECT_EQ(pager->ItemIndex(), 0);
        // A step of 1 / (pages - 1) divides by zero for one page, and content as wide as the view
        // leaves no range to normalise over. Either could put a NaN into the position.
        EXPECT_FALSE(std::isnan(pager->content->anchoredPosition().x));
        // Both passes build on the same canvas in the same place, so this pager and its tabs go
        // before the next one is made.
        GameObject::Destroy(pager->gameObject());
        GameObject::Destroy(tabs->gameObject());
        Frames(1);
    }
}

TEST_F(Pager, NestedViewsHandOverTheOtherAxisToTheNearestHandler) {
    auto* outer = MakeImage("Outer", {500, 500})->gameObject()->AddComponent<ScrollRect>();
    auto* middle = UI::CreateImage("Middle", outer->transform())->gameObject()->AddComponent<ScrollRect>();
    // Two plain rects stand between the inner and the middle view. They handle no drags, so they
    // must not use up a propagation level.
    auto* plain = UI::CreateRect("Plain", middle->transform());
    auto* plain2 = UI::CreateRect("Plain2", plain->transform());
    auto* inner = UI::CreateImage("Inner", plain2->transform())->gameObject()->AddComponent<QixNestedScrollRect>();
    inner->vertical = false;  // scrolls horizontally only
    ASSERT_EQ(inner->beginDragHandlers.size(), 1u);
    EXPECT_EQ(inner->beginDragHandlers[0].owner.get(), middle);
    EXPECT_EQ(inner->dragHandlers.size(), 1u);
    inner->maxPropagationLevel = 2;
    // The handlers are gathered again after the level changes. Two entries rather than three show
    // that gathering replaces the earlier list instead of adding to it.
    inner->GatherParentScrollRects();
    EXPECT_EQ(inner->beginDragHandlers.size(), 2u);
    PointerEventData e;
    // Mostly vertical movement is on the axis that the inner view does not scroll, so the drag is
    // passed on. The flag is cleared at the end of the drag, and the mostly horizontal drag below
    // stays with the inner view.
    e.delta = Vector2(1, 10);
    inner->OnBeginDrag(e);
    EXPECT_TRUE(inner->propagate);
    inner->OnEndDrag(e);
    EXPECT_FALSE(inner->propagate);
    e.delta = Vector2(10, 1);
    inner->OnBeginDrag(e);
    EXPECT_FALSE(inner->propagate);
}

class Carousel : public WidgetTest {
protected:
    // Cards 500 apart; card i centred at content x = -(500 i - 1000).
    void Build(int cards) {
        World::Batch batch;
        Image* view = MakeImage("Carousel", {500, 200});
        content = UI::CreateRect("Content", view->transform(), {500.f * cards, 200});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        // Without limits the scroll view does not pull the content back by itself, so the cases
        // beyond the first and last card test the settling of SnapScrollView.
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        view_ = view->gameObject()->AddComponent<SnapScrollView>();
        for (int i = 0; i < cards; ++i) {
            auto* card = UI::CreateRect("Card", content->transform(), {500, 200});
            // Five cards lie at -1000, -500, 0, 500 and 1000. The element stores the opposite
            // sign, the content position that centres its card. The values are multiples of 250,
            // so the cast to int loses nothing.
            const float x = 500.f * i - 500.f * (cards - 1) / 2;
            card->set_anchoredPosition({x, 0});
            card->gameObject()->AddComponent<SnapScrollViewElement>()->SetXPosition(static_cast<int>(-x));
        }
        view_->OnElementHighlighted.Subscribe([this](int i) { highlighted.push_back(i); });
    }
    // Moves the content by hand between the two drag handlers, so the distance is exact and no
    // frame intervenes. Eight frames then let it settle before the index is read.
    int DragFromTo(float from, float to) {
        content->set_anchoredPosition({from, 0});
        PointerEventData e;
        view_->OnBeginDrag(e);
        content->set_anchoredPosition({to, 0});
        view_->OnEndDrag(e);
        Frames(8);
        return view_->currentIndex();
    }
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    SnapScrollView* view_ = nullptr;
    std::vector<int> highlighted;
};

TEST_F(Carousel, SettlesOnTheRightCard) {
    Build(5);
    Frames(1);
    struct Case {
        const char* name;
        float from, to;
        int card;
    } cases[] = {{"40 left moves on", 0, -40, 3},        {"20 left stays", 0, -20, 2},
                 {"40 right moves back", 0, 40, 1},     {"nearer card wins", 0, -300, 3},
                 {"past the last card", -1000, -1100, 4}, {"before the first card", 1000, 1100, 0},
                 {"a tie goes to the earlier card", 1000, -250, 2}};
    // Cards 0 to 4 rest at content x 1000, 500, 0, -500 and -1000. A 40 unit drag moves on
    // although the old card is still nearest, while 20 does not. At -300 card 3 is 200 away and
    // card 2 is 300 away; at -250 both are 250 away and the lower index wins.
    for (const Case& c : cases) {
        EXPECT_EQ(DragFromTo(c.from, c.to), c.card) << c.name;
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, -(500.f * c.card - 1000)) << c.name;
        EXPECT_EQ(scroll->velocity(), Vector2(0)) << c.name;
    }
    EXPECT_EQ(highlighted, std::vector<int>({3, 2, 1, 3, 4, 0, 2}));  // after every drag, changed or not
}

TEST_F(Carousel, AnEmptyListDoesNothing) {
    Build(0);
    Frames(1);
    // With no elements there is no closest one, and -1 says so.
    EXPECT_EQ(view_->GetClosestElement(10), -1);
    DragFromTo(0, -100);
    EXPECT_TRUE(highlighted.empty());
}

TEST_F(Carousel, SwipedThroughTheEventSystem) {
    Build(5);
    Frames(1);
    Input::InjectPointerDown({270, 480});
    Frames(1);
    // Six moves of 10 make 60, far less than half a card but more than the 40 that suffices in the
    // table above, so card 3 follows card 2.
    for (int i = 1; i <= 6; ++i) {
        Input::InjectPointerMove({270.f - 10 * i, 480});
        Frames(1);
    }
    Input::InjectPointerUp({210, 480});
    Frames(12);
    EXPECT_EQ(highlighted, std::vector<int>({3}));
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -500);
}
