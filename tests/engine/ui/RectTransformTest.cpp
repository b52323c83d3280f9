/*
 * Checks where rects end up on the screen for given anchors, pivots, sizes, scalers and layout
 * groups. Most tests set the transform values, read the world corners back through WorldBox and
 * compare them with positions worked out by hand. The origin is the lower left of the screen and y
 * points up. Anchored values are relative to the parent, so several tests change the screen, pivot
 * or parent and check which values stay and which follow. Layout groups are the exception to
 * reading back at once: they need a canvas update first.
 */
#include "UIFixture.h"

#include "engine/ui/Layout.h"

using namespace engine;

namespace {

struct Corners {
    Vector2 min, max;
};
// Corner 0 is the lower left and corner 2 the upper right, so these two describe the whole box as
// long as the rect is not rotated.
Corners WorldBox(RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return {Vector2(c[0]), Vector2(c[2])};
}
void ExpectNear(const Vector2& a, const Vector2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // Expected screen box as a function of the screen size.
    Vector2 (*min)(Vector2 screen);
    // Plain function pointers are enough because the lambdas in the table capture nothing.
    Vector2 (*max)(Vector2 screen);
};

// Worked through for "stretched with margins" at 540 x 960: the size is the screen plus sizeDelta,
// 500 x 900, and the centre is (270 - 10, 480 - 10) = (260, 470). The box therefore runs from (10,
// 20) to (510, 920), which is the screen minus (30, 40).
const AnchorCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0},
     [](Vector2 s) { return s * 0.5f - Vector2(50, 25); }, [](Vector2 s) { return s * 0.5f + Vector2(50, 25); }},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20},
     [](Vector2 s) { return s - Vector2(110, 70); }, [](Vector2 s) { return s - Vector2(10, 20); }},
    {"bottom left, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {5, 6},
     [](Vector2) { return Vector2(5, 6); }, [](Vector2) { return Vector2(85, 46); }},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10},
     [](Vector2) { return Vector2(10, 20); }, [](Vector2 s) { return s - Vector2(30, 40); }},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {-20, 80}, {0, 0},
     [](Vector2) { return Vector2(10, 0); }, [](Vector2 s) { return Vector2(s.x - 10, 80); }},
    {"right column, pivot at the top", {1, 0}, {1, 1}, {0.5f, 1}, {60, -100}, {-40, -50},
     [](Vector2 s) { return Vector2(s.x - 70, 50); }, [](Vector2 s) { return Vector2(s.x - 10, s.y - 50); }},
};

}  // namespace

// Every case at two screen sizes: the rect follows the parent while the anchored values stay.
TEST_F(UITest, AnchorsAndPivotsGiveTheRectAtTwoScreenSizes) {
    Canvas* canvas = PixelCanvas();
    std::vector<RectTransform*> rects;
    for (const auto& c : kCases) {
        auto* rt = UI::CreateRect(c.name, canvas->transform());
        rt->set_anchorMin(c.anchorMin);
        rt->set_anchorMax(c.anchorMax);
        rt->set_pivot(c.pivot);
        rt->set_sizeDelta(c.sizeDelta);
        rt->set_anchoredPosition(c.anchoredPosition);
        // Kept in table order, since the checks below pair rects[i] with kCases[i].
        rects.push_back(rt);
    }
    for (Vector2 screen : {Vector2(540, 960), Vector2(720, 1280)}) {
        // The rects are not touched again and no frame is run, so the new size must reach them as
        // soon as they are read.
        Screen::SetResolution(int(screen.x), int(screen.y));
        EXPECT_EQ(canvas->rectTransform()->rect().size(), screen);
        for (size_t i = 0; i < rects.size(); ++i) {
            const auto& c = kCases[i];
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(screen.x)));
            Corners box = WorldBox(rects[i]);
            ExpectNear(box.min, c.min(screen), "min corner");
            ExpectNear(box.max, c.max(screen), "max corner");
            ExpectNear(rects[i]->rect().size(), c.max(screen) - c.min(screen), "rect size");
            ExpectNear(rects[i]->anchoredPosition(), c.anchoredPosition, "anchored position kept");
        }
    }
}

TEST_F(UITest, ScalerKeepsTheReferenceLayoutOnABiggerScreen) {
    Canvas* canvas = UI::CreateCanvas("Canvas", {540, 960}, 0.5f);
    auto* rt = UI::CreateRect("Box", canvas->transform(), {100, 100});
    rt->set_anchorMin({1, 0});
    rt->set_anchorMax({1, 0});
    rt->set_pivot({1, 0});
    Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
    ExpectNear(canvas->rectTransform()->rect().size(), {540, 960}, "canvas units");
    Corners box = WorldBox(rt);
    // The 100 x 100 box is doubled to 200 pixels and sits in the lower right corner, so it starts
    // at 1080 - 200 = 880.
    ExpectNear(box.min, {880, 0}, "scaled min");
    ExpectNear(box.max, {1080, 200}, "scaled max");
    // A wider screen, matched half-way between width and height in log space.
    Screen::SetResolution(1080, 960);
    // The width is 2 times the reference and the height 1 time. Half-way in log space is 2 to the
    // power 0.5, about 1.414, not the plain average of 1.5.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.f), 1e-4f);
}

TEST_F(UITest, SizeHelpersAndPivotChanges) {
    Canvas* canvas = PixelCanvas();
    auto* rt = UI::CreateRect("Bar", canvas->transform(), {200, 20});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(rt->rect().width, 50);
    // Sets position and height together: the top edge is 10 below the parent's and the bottom 30
    // lower, so the box runs from y = 920 to 950.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    Corners box = WorldBox(rt);
    EXPECT_NEAR(box.max.y, 960 - 10, 1e-3f);
    EXPECT_NEAR(box.min.y, 960 - 40, 1e-3f);
    // A pivot change keeps the anchored position, so the rect moves.
    rt->set_pivot({0, 0.5f});
    // The bar is 50 wide, so with a centred pivot its left edge was at 270 - 25 = 245. With the
    // pivot on the left edge, that edge moves to the anchor at 270.
    EXPECT_NEAR(WorldBox(rt).min.x, 270, 1e-3f);
    // Reparenting without keeping the world pose keeps the anchored position.
    auto* other = UI::CreateRect("Other", canvas->transform(), {400, 400});
    other->set_anchoredPosition({50, 0});
    Vector2 before = rt->anchoredPosition();
    rt->transform()->SetParent(other->transform(), false);
    ExpectNear(rt->anchoredPosition(), before, "anchored position after reparenting");
}

TEST_F(UITest, VerticalLayoutPlacesChildrenWithPaddingAndSpacing) {
    Canvas* canvas = PixelCanvas();
    auto* panel = UI::CreateRect("Panel", canvas->transform(), {300, 400});
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the checks below find 10 + 10 taken from the width
    // and 20 from the top.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    // Otherwise the children would share the spare height of the panel and not keep their
    // preferred heights.
    group->childForceExpandHeight = false;
    float heights[3] = {50, 30, 70};
    std::vector<RectTransform*> kids;
    for (float h : heights) {
        auto* k = UI::CreateRect("Item", panel->transform(), {10, 10});
        auto* le = k->gameObject()->AddComponent<LayoutElement>();
        le->set_preferredHeight(h);
        kids.push_back(k);
    }
    kids[1]->gameObject()->SetActive(false);  // inactive children take no space
    // Applies the layout now, so that the positions can be read without running a frame.
    Canvas::ForceUpdateCanvases();
    float top = 480 + 200;  // panel centred on the screen
    EXPECT_NEAR(WorldBox(kids[0]).max.y, top - 20, 1e-3f);
    EXPECT_NEAR(WorldBox(kids[0]).min.y, top - 70, 1e-3f);
    // Top padding 20, first child 50 and one spacing of 5 make 75. The inactive child between them
    // adds neither its height nor a second gap.
    EXPECT_NEAR(WorldBox(kids[2]).max.y, top - 75, 1e-3f);
    EXPECT_NEAR(kids[2]->rect().height, 70, 1e-3f);
    EXPECT_NEAR(kids[0]->rect().width, 280, 1e-3f);  // width controlled and expanded
    // Axis 1 is the vertical one. The sum is 145, with a bottom padding of 0.
    EXPECT_NEAR(LayoutUtility::GetPreferredSize(panel, 1), 20 + 50 + 5 + 70, 1e-3f);

    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    // The panel now takes its height from its children, so the next update shrinks it from 400 to
    // 145.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(panel->rect().height, 145, 1e-3f);
}
