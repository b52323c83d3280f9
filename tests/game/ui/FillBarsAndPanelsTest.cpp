// Fill bars, the health bar, the loading panel, the bouncing panel and popups.
#include <gtest/gtest.h>

#include "engine/routine/Routine.h"
#include "game/ui/QixHealthBar.h"
#include "game/ui/QixLoadingPanel.h"
#include "game/ui/QixPopup.h"
#include "game/ui/QixSlider.h"
#include "tests/game/ui/WidgetTestSupport.h"

using namespace engine;
using namespace Quobix::UI;

// Bars are measured through their world corners, so the tests hold however the slider arranges its
// anchors and pivot internally.
class FillBars : public WidgetTest {
protected:
    QixSlider* Bar(bool leftToRight = true, float width = 200) {
        Image* i = MakeImage("Bar", {width, 20});
        auto* s = i->gameObject()->AddComponent<QixSlider>();
        // The direction is set before Init, so the bar is set up with the right fixed edge from
        // the start.
        s->leftToRight = leftToRight;
        s->Init();
        return s;
    }
    // Corners 0 and 2 are opposite each other, lower left and upper right, which is enough for a
    // rect that isn't rotated.
    static Rect WorldRect(Component* c) {
        Vector3 k[4];
        c->GetComponent<RectTransform>()->GetWorldCorners(k);
        return Rect::MinMaxRect(k[0].x, k[0].y, k[2].x, k[2].y);
    }
};

TEST_F(FillBars, SmallChangesAreDroppedAgainstTheLastValueAsked) {
    auto* s = Bar();
    // The steps run in order on one bar. 0.505 is just 0.005 away from 0.5 and is dropped, 0.52 is
    // far enough to be shown, and 1.3 is shown as a full bar.
    struct Step {
        float ask, shown;
    } steps[] = {{0.5f, 0.5f}, {0.505f, 0.5f}, {0.52f, 0.52f}, {1.3f, 1.f}, {1.305f, 1.f}, {0.2f, 0.2f}};
    for (const Step& st : steps) {
        s->SetFill(st.ask);
        EXPECT_FLOAT_EQ(s->CurrentFill(), st.shown) << st.ask;
    }
    EXPECT_FLOAT_EQ(s->lastFill, 0.2f);
    // Setting the fill directly is also the last value asked for.
    s->set_CurrentFill(0.8f);
    // Had the direct setting not been remembered, this 0.2 would be compared with the 0.2 of the
    // last step and dropped, and the bar would stay at 0.8.
    s->SetFill(0.2f);
    EXPECT_FLOAT_EQ(s->CurrentFill(), 0.2f);
}

TEST_F(FillBars, BarsKeepTheirGrowingEdge) {
    for (bool ltr : {true, false}) {
        auto* s = Bar(ltr);
        const Rect full = WorldRect(s);
        s->SetFill(0.25f);
        const Rect quarter = WorldRect(s);
        // A quarter of 200 is 50. The bar has to lose its width at one side: the left edge stays
        // for left to right, the right edge for the other direction.
        EXPECT_NEAR(quarter.width, 50, 1e-3) << ltr;
        if (ltr) EXPECT_NEAR(quarter.xMin(), full.xMin(), 1e-3);
        else EXPECT_NEAR(quarter.xMax(), full.xMax(), 1e-3);
        GameObject::Destroy(s->gameObject());
        Frames(1);
    }
}

TEST_F(FillBars, InitKeepsTheRectWhereItWasForAnyPivotAndAnchors) {
    // Two of the three pivots are off centre, so an Init that changes the pivot without moving the
    // position to match would shift the bar.
    for (Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0.5f, 0.2f), Vector2(0.9f, 1.f)}) {
        auto* parent = UI::CreateRect("Parent", canvas->transform(), {400, 100});
        auto* bar = UI::CreateRect("Bar", parent->transform(), {0, 0});
        bar->set_anchorMin({0.1f, 0});
        bar->set_anchorMax({0.9f, 1});
        // sizeDelta is added to the span between the anchors: 0.8 * 400 - 20 = 300 wide and 100 -
        // 10 = 90 high, which the scale below turns into 450 by 45.
        bar->set_sizeDelta({-20, -10});
        bar->set_pivot(pivot);
        bar->set_anchoredPosition({7, 3});
        bar->transform()->set_localScale({1.5f, 0.5f, 1});
        Frames(1);
        // The comparison is in world space, so Init may rewrite anchors, pivot and position as
        // long as the visible rect stays put.
        const Rect before = WorldRect(bar);
        auto* s = bar->gameObject()->AddComponent<QixSlider>();
        s->Init();
        const Rect after = WorldRect(bar);
        SCOPED_TRACE(testing::Message() << pivot.x << ", " << pivot.y);
        EXPECT_NEAR(after.xMin(), before.xMin(), 1e-3);
        EXPECT_NEAR(after.yMin(), before.yMin(), 1e-3);
        EXPECT_NEAR(after.width, before.width, 1e-3);
        EXPECT_NEAR(after.height, before.height, 1e-3);
        GameObject::Destroy(parent->gameObject());
        Frames(1);
    }
}

TEST_F(FillBars, AnAnimatedFillReplacesARunningOne) {
    auto* s = Bar();
    s->SetAnimatedFill(0.2f);
    Frames(5);
    // The first animation must be caught half way, strictly between full and 0.2, or replacing it
    // would prove nothing.
    const float reached = s->CurrentFill();
    EXPECT_LT(reached, 1.f);
    EXPECT_GT(reached, 0.2f);
    s->SetAnimatedFill(0.8f);
    Frames(1);
    // The new animation starts from the fill reached. One frame later the bar may have moved a
    // little, but it must not have jumped to an end.
    EXPECT_LT(std::abs(s->CurrentFill() - reached), 0.2f);
    Frames(30);
    // An old animation still running would go on pulling the bar towards 0.2, so resting exactly
    // at 0.8 shows that it was stopped.
    EXPECT_FLOAT_EQ(s->CurrentFill(), 0.8f);
}

TEST_F(FillBars, HealthBarDividesAsRealsAndRefusesAnEmptyMaximum) {
    auto* root = UI::CreateRect("Health", canvas->transform(), {300, 20});
    auto* hb = root->gameObject()->AddComponent<QixHealthBar>();
    auto bar = [&](const char* n) {
        auto* s = UI::CreateImage(n, root->transform(), Sprite::White(), Color::white(), {300, 20})->gameObject()->AddComponent<QixSlider>();
        s->Init();
        return s;
    };
    hb->health = bar("Health");
    hb->damage = bar("Damage");
    hb->highlightYellow = bar("Yellow");
    hb->highlightWhite = bar("White");
    hb->inner = root;
    // 1 of 3 must give 0.333, where a division of whole numbers would give 0. A maximum of 0 or
    // below gives an empty bar and one warning, whatever the current value is.
    struct Case {
        int max, current;
        float fill;
        int warnings;
    } cases[] = {{3, 1, 1.f / 3, 0}, {4, 4, 1.f, 0}, {0, 5, 0.f, 1}, {-2, 1, 0.f, 1}};
    for (const Case& c : cases) {
        // The counts are cleared for each case, so a warning is charged to the row that caused it.
        Log::ResetCounts();
        hb->Set(c.max, c.current);
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.max);
        EXPECT_NEAR(hb->health->CurrentFill(), c.fill, 1e-5);
        EXPECT_NEAR(hb->damage->CurrentFill(), c.fill, 1e-5);
        EXPECT_EQ(Log::count(LogLevel::Warning), c.warnings);
    }
    // Both layers start full, which gives the drop to 40 a known beginning.
    hb->Set(100, 100);
    hb->healthSettings.Duration = 0.1f;
    hb->damageSettings = {true, 0.5f, Ease::Linear, 0.2f};
    hb->Animate(100, 40);
    Frames(6);  // the health bar has dropped, the damage layer follows behind
    // Six frames are 0.2 s, twice the health bar's 0.1 s, so it already rests at 40 / 100 = 0.4
    // while the damage layer has barely left 1.
    EXPECT_NEAR(hb->health->CurrentFill(), 0.4f, 1e-4);
    EXPECT_GT(hb->damage->CurrentFill(), 0.9f);
    // 36 frames in all are 1.2 s, by which time the damage layer has come down to the same 0.4.
    Frames(30);
    EXPECT_NEAR(hb->damage->CurrentFill(), 0.4f, 1e-4);
    EXPECT_EQ(hb->healthValueUpdate, 40);
}

// Panel events are collected as short words in one list, so a test can compare the order across
// different events and not just their number.
class Panels : public WidgetTest {
protected:
    QixLoadingPanel* Loading(float duration) {
        Image* i = MakeImage("Loading");
        auto* p = i->gameObject()->AddComponent<QixLoadingPanel>();
        p->fadeContent = i->gameObject()->AddComponent<CanvasGroup>();
        p->content = UI::CreateRect("Content", i->transform())->gameObject();
        p->fadeInSettings = {duration, Ease::Linear};
        p->fadeOutSettings = {duration, Ease::Linear};
        // One handler serves all six events. It captures the address of its event and finds the
        // word by comparing addresses. It subscribes before the first frame, so an event raised
        // while the panel starts would show up in the list too.
        for (auto* e : {&p->FadeInStart, &p->FadeInComplete, &p->FadeOutStart, &p->FadeOutComplete, &p->TurnOnComplete,
                        &p->TurnOffComplete})
            e->Subscribe([this, e, p](QixLoadingPanel*) { events.push_back(e == &p->FadeInStart ? "in" : e == &p->FadeInComplete ? "in done" : e == &p->FadeOutStart ? "out" : e == &p->FadeOutComplete ? "out done" : e == &p->TurnOnComplete ? "on" : "off"); });
        Frames(1);
        return p;
    }
    std::vector<std::string> events;
};

TEST_F(Panels, ContentsSwitchAtTheRightEndsOfTheFades) {
    auto* p = Loading(0.3f);
    EXPECT_FLOAT_EQ(p->alpha(), 0.f);
    EXPECT_FALSE(p->content->activeSelf());
    p->FadeIn();
    // The start event is raised inside FadeIn itself, before a frame has run.
    EXPECT_EQ(events, std::vector<std::string>({"in"}));
    // 5 frames are 0.17 s of the 0.3 s fade; the 6 after them bring it to 0.37 s, past the end.
    Frames(5);
    EXPECT_FALSE(p->content->activeSelf());  // shown only at the end
    Frames(6);
    EXPECT_TRUE(p->content->activeSelf());
    EXPECT_FLOAT_EQ(p->alpha(), 1.f);
    p->FadeOut();
    EXPECT_FALSE(p->content->activeSelf());  // hidden at the start
    Frames(12);
    EXPECT_FLOAT_EQ(p->alpha(), 0.f);
    // Turning on and off takes no frames and raises one event each, with none of the fade events
    // between them.
    p->TurnOn();
    p->TurnOff();
    EXPECT_EQ(events, std::vector<std::string>({"in", "in done", "out", "out done", "on", "off"}));
}

TEST_F(Panels, DurationZeroTakesOneFrame) {
    auto* p = Loading(0.f);
    p->FadeIn();
    Frames(1);
    EXPECT_TRUE(p->content->activeSelf());
    EXPECT_FLOAT_EQ(p->alpha(), 1.f);
    EXPECT_EQ(events, std::vector<std::string>({"in", "in done"}));
    // A routine fade of duration 0: both events at once, the alpha unchanged.
    events.clear();
    // No frame runs after this call, so the routine must have raised both events before
    // StartCoroutine returned.
    p->StartCoroutine(p->FadeOutAsync());
    EXPECT_EQ(events, std::vector<std::string>({"out", "out done"}));
    EXPECT_FLOAT_EQ(p->alpha(), 1.f);
}

TEST_F(Panels, RoutineFadesRunOnRealTimeAndStopAtTheEnd) {
    auto* p = Loading(0.31f);  // not a whole number of frames: the last step overshoots the duration
    // With game time stopped, a fade that counted scaled time would never move.
    Time::set_timeScale(0);
    p->StartCoroutine(p->FadeInAsync());
    // 5 frames are 0.167 s, and 0.167 / 0.31 is about 0.54, inside the two bounds.
    Frames(5);
    EXPECT_GT(p->alpha(), 0.3f);
    EXPECT_LT(p->alpha(), 0.7f);
    // 0.31 s is 9.3 frames, so the tenth step stands at 0.333 s and a plain quotient would give
    // about 1.08. The alpha has to end at exactly 1.
    Frames(8);
    EXPECT_FLOAT_EQ(p->alpha(), 1.f);
    EXPECT_EQ(events, std::vector<std::string>({"in", "in done"}));
    p->StartCoroutine(p->FadeOutAsync());
    Frames(13);
    EXPECT_FLOAT_EQ(p->alpha(), 0.f);
}

TEST_F(Panels, BounceRestartsFromPointEightAndDiesWithThePanel) {
    Image* i = MakeImage("Panel");
    auto* panel = i->gameObject()->AddComponent<QixPanel>();
    // The small scale is there as soon as the component is added, so the panel is never drawn at
    // full size before its bounce.
    EXPECT_EQ(i->transform()->localScale(), Vector3(0.8f, 0.8f, 0));
    Frames(20);
    EXPECT_NEAR(i->transform()->localScale().x, 1.f, 1e-5);
    // A finished bounce lets go of its chain, and enabling the object again starts a new one from
    // 0.8.
    EXPECT_FALSE(panel->sizeTweenChain);
    i->gameObject()->SetActive(false);
    i->gameObject()->SetActive(true);
    EXPECT_EQ(i->transform()->localScale(), Vector3(0.8f, 0.8f, 0));
    Frames(3);
    // Disabled mid-bounce (the bounce forgotten), then destroyed: the object is not touched again.
    panel->set_enabled(false);
    GameObject::Destroy(panel);
    Frames(1);
    // Read once the destruction has gone through. The comparison 15 frames later is exact, so a
    // bounce still running would show.
    const Vector3 left = i->transform()->localScale();
    Frames(15);
    EXPECT_EQ(i->transform()->localScale(), left);
}

namespace {
struct NameData : QixPopupData {
    std::string name;
};
class NamePopup : public QixPopup<NameData> {
public:
    std::string shown;
    // The pointer form of any_cast gives null when the data is of another type. The popup then
    // still opens and raises its events, with shown left as it was.
    void Open(const std::any& data) override {
        OnPopupOpening();
        if (auto* d = std::any_cast<NameData>(&data)) shown = d->name;
        OnPopupOpened();
    }
    void Close() override {
        OnPopupClosing();
        OnPopupClosed();
    }
    void CloseInstant() override { Close(); }
};
}  // namespace

TEST_F(Panels, PopupsAnnounceTheirLifeAndTheirDataType) {
    auto* p = GameObject::Create("Popup")->AddComponent<NamePopup>();
    QixPopup<>* base = p;
    // Seen through the common base, the popup still reports the data type of its derived class, so
    // a caller can check what to pass before opening it.
    EXPECT_EQ(base->DataType, std::type_index(typeid(NameData)));
    std::vector<std::string> seen;
    base->PopupOpening.Subscribe([&](QixPopup<>* q) { seen.push_back(q == base ? "opening" : "?"); });
    base->PopupOpened.Subscribe([&](QixPopup<>*) { seen.push_back("opened"); });
    base->PopupClosing.Subscribe([&](QixPopup<>*) { seen.push_back("closing"); });
    base->PopupClosed.Subscribe([&](QixPopup<>*) { seen.push_back("closed"); });
    NameData d;
    d.name = "chest";
    // The argument is wrapped in a std::any under its declared type, NameData. any_cast needs that
    // exact type, so data held as the base type would not be read.
    base->Open(d);
    base->Close();
    EXPECT_EQ(p->shown, "chest");
    EXPECT_EQ(seen, std::vector<std::string>({"opening", "opened", "closing", "closed"}));
}
