/*
 * Checks the geometry that images, custom graphics and text produce, without rendering anything.
 * The tests set up a graphic, take its mesh with GetMesh and measure area, extent or vertex
 * counts. Others go one step further and let the canvas gather its graphics into a draw list,
 * where positions are on the screen and quads are merged into commands. Text is also tested at the
 * layout stage, before any mesh exists. Meshes are in the graphic's local space, so the same quad
 * has other coordinates in the mesh than in the draw list.
 */
#include "UIFixture.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Adds up half the absolute cross product of each index triple, so the winding does not matter.
// Overlapping triangles count twice, which means that a correct area together with a correct
// extent also speaks against overlaps and gaps. A 200 x 100 quad gives two triangles of 10000
// each.
float MeshArea(const VertexHelper& vh) {
    float area = 0;
    const auto& v = vh.vertices();
    const auto& idx = vh.indices();
    // Written as i + 2 < size because the size is unsigned: subtracting 2 from an empty list would
    // wrap around.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a(v[idx[i]].position), b(v[idx[i + 1]].position), c(v[idx[i + 2]].position);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Starts inside out, so the first vertex replaces both corners. An empty mesh leaves these values
// as they are, and the "empty" row of the table expects just that.
struct Box {
    Vector2 min{1e9f}, max{-1e9f};
};
Box Extent(const VertexHelper& vh) {
    Box b;
    for (const auto& v : vh.vertices()) {
        b.min = glm::min(b.min, Vector2(v.position));
        b.max = glm::max(b.max, Vector2(v.position));
    }
    return b;
}

// Draws exactly the quads it was given.
class QuadGraphic : public Graphic {
public:
    // A plain vector, so changing it tells the graphic nothing: call SetVerticesDirty afterwards
    // to have the mesh rebuilt.
    std::vector<Vector2> centres;
    float half = 5;

protected:
    void OnPopulateMesh(VertexHelper& vh) override {
        // The quads below are appended, so the helper is emptied first to keep quads of an earlier
        // build out of the new mesh.
        vh.Clear();
        for (const Vector2& c : centres) {
            Color32 col(10, 20, 30, 40);
            // Corners run bottom left, top left, top right, bottom right, so indices 0 and 2 of
            // each quad are opposite corners.
            UIVertex q[4] = {{{c.x - half, c.y - half, 0}, col, {0, 0}},
                             {{c.x - half, c.y + half, 0}, col, {0, 1}},
                             {{c.x + half, c.y + half, 0}, col, {1, 1}},
                             {{c.x + half, c.y - half, 0}, col, {1, 0}}};
            vh.AddUIVertexQuad(q);
        }
    }
};

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Kept as an int because its meaning depends on the method, and each kind of fill has its own
    // enum of origins.
    int origin;
    bool clockwise;
    float amount;
    float areaShare;
    Vector2 min, max;  // extent in the 200 x 100 rect centred on 0
};

// For example, a quarter clockwise from the bottom sweeps the lower left quadrant: x from -100 to
// 0, y from -50 to 0, area 20000 x 0.25 = 5000. A horizontal fill of 0.3 from the right is 60
// wide, so it starts at x = 40.
const FillCase kFills[] = {
    {"radial 360 from the bottom, a quarter", Image::FillMethod::Radial360, int(Image::Origin360::Bottom), true, 0.25f,
     0.25f, {-100, -50}, {0, 0}},
    {"radial 360 from the top, anticlockwise", Image::FillMethod::Radial360, int(Image::Origin360::Top), false, 0.25f,
     0.25f, {-100, 0}, {0, 50}},
    {"radial 360 full", Image::FillMethod::Radial360, 0, true, 1.f, 1.f, {-100, -50}, {100, 50}},
    {"radial 360 half", Image::FillMethod::Radial360, int(Image::Origin360::Bottom), true, 0.5f, 0.5f, {-100, -50},
     {0, 50}},
    {"radial 90 half", Image::FillMethod::Radial90, int(Image::Origin90::BottomLeft), true, 0.5f, 0.5f, {-100, -50},
     {100, 50}},
    {"horizontal from the right", Image::FillMethod::Horizontal, int(Image::OriginHorizontal::Right), true, 0.3f, 0.3f,
     {40, -50}, {100, 50}},
    {"vertical from the bottom", Image::FillMethod::Vertical, int(Image::OriginVertical::Bottom), true, 0.5f, 0.5f,
     {-100, -50}, {100, 0}},
    {"empty", Image::FillMethod::Radial360, 0, true, 0.f, 0.f, {1e9f, 1e9f}, {-1e9f, -1e9f}},
};

}  // namespace

TEST_F(UITest, FilledImagesCoverTheirShare) {
    Canvas* canvas = PixelCanvas();
    Image* img = UI::CreateImage("Fill", canvas->transform(), Sprite::White(), Color::white(), {200, 100});
    img->set_type(Image::Type::Filled);
    for (const auto& c : kFills) {
        SCOPED_TRACE(c.name);
        // One image serves every row, so each row sets all four fill values and none is left over
        // from the row before.
        img->set_fillMethod(c.method);
        img->set_fillOrigin(c.origin);
        img->set_fillClockwise(c.clockwise);
        img->set_fillAmount(c.amount);
        const VertexHelper& vh = img->GetMesh();
        EXPECT_NEAR(MeshArea(vh), 200 * 100 * c.areaShare, 0.5f);
        Box b = Extent(vh);
        EXPECT_NEAR(b.min.x, c.min.x, 1e-3f);
        EXPECT_NEAR(b.min.y, c.min.y, 1e-3f);
        EXPECT_NEAR(b.max.x, c.max.x, 1e-3f);
        EXPECT_NEAR(b.max.y, c.max.y, 1e-3f);
    }
}

TEST_F(UITest, SlicedImageKeepsItsCorners) {
    Canvas* canvas = PixelCanvas();
    Image* img = UI::CreateImage("Panel", canvas->transform(), Sprite::RoundedRect(64, 16), Color::white(), {300, 120});
    img->set_type(Image::Type::Sliced);
    const VertexHelper& vh = img->GetMesh();
    // The borders cut the sprite into 3 x 3 pieces, each with four vertices of its own.
    EXPECT_EQ(vh.vertices().size(), 9u * 4u);
    EXPECT_NEAR(MeshArea(vh), 300 * 120, 0.5f);
    // The bottom-left corner piece is 16 x 16 whatever the rect.
    const UIVertex& first = vh.vertices()[0];
    const UIVertex& opposite = vh.vertices()[2];
    EXPECT_NEAR(opposite.position.x - first.position.x, 16, 1e-3f);
    EXPECT_NEAR(opposite.position.y - first.position.y, 16, 1e-3f);
}

TEST_F(UITest, CustomMeshGraphicDrawsTheQuadsItWrote) {
    Canvas* canvas = PixelCanvas();
    auto* rt = UI::CreateRect("Burst", canvas->transform(), {400, 400});
    rt->set_anchoredPosition({10, 20});
    auto* g = rt->gameObject()->AddComponent<QuadGraphic>();
    // The second quad starts at vertex 4. With a half size of 5 its lower left corner is (50 - 5,
    // -30 - 5) = (45, -35) and its upper right (55, -25). The object's own offset of (10, 20) does
    // not show in the mesh.
    g->centres = {{0, 0}, {50, -30}};
    const VertexHelper& vh = g->GetMesh();
    ASSERT_EQ(vh.vertices().size(), 8u);
    ASSERT_EQ(vh.indices().size(), 12u);
    EXPECT_EQ(vh.vertices()[4].position, Vector3(45, -35, 0));
    EXPECT_EQ(vh.vertices()[6].position, Vector3(55, -25, 0));
    EXPECT_EQ(vh.vertices()[1].color, Color32(10, 20, 30, 40));

    // In the canvas batch the quads sit at the object's place on the screen.
    UIDrawList list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 8u);
    // Canvas centre plus anchored position plus local corner: (325, 465).
    EXPECT_EQ(list.vertices[4].position, Vector3(270 + 10 + 45, 480 + 20 - 35, 0));
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].indexCount, 12u);

    // Marked dirty, the next mesh is the new one.
    g->centres.push_back({-50, 50});
    g->SetVerticesDirty();
    // Three quads of four vertices: the rebuilt mesh replaces the old one and is not added to it.
    EXPECT_EQ(g->GetMesh().vertices().size(), 12u);
}

TEST_F(UITest, BatchingMergesAndCanvasGroupsFade) {
    Canvas* canvas = PixelCanvas();
    auto* group = UI::CreateRect("Group", canvas->transform(), {540, 960});
    group->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    for (int i = 0; i < 5; ++i) UI::CreateImage("Plain", group->transform(), nullptr, Color::white(), {10, 10});
    // This sprite has a texture of its own, so it cannot join the plain quads and needs the second
    // command.
    UI::CreateImage("Round", group->transform(), Sprite::Circle(32), Color::white(), {10, 10});
    UIDrawList list;
    canvas->BuildDrawList(list);
    EXPECT_EQ(list.commands.size(), 2u);  // the plain quads share one command
    // White has alpha 255, and half of it, 127.5, is rounded up to 128.
    EXPECT_EQ(list.vertices[0].color.a, 128);
    group->gameObject()->GetComponent<CanvasGroup>()->alpha = 0.f;
    // The list still holds the commands of the first build, so finding it empty shows both that it
    // is started afresh and that fully faded graphics are left out.
    canvas->BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(UITest, TextWrapsAndBestFitShrinks) {
    ASSERT_TRUE(Font::Default()->loaded()) << "DejaVu Sans is missing";
    Canvas* canvas = PixelCanvas();
    Text* t = UI::CreateText("Label", canvas->transform(), "the quick brown fox jumps over the lazy dog", 24,
                             Color::white(), {160, 400});
    TextLayout wrapped = t->Layout();
    EXPECT_GT(wrapped.lineCount, 2);
    for (const auto& g : wrapped.glyphs) EXPECT_LE(g.x, 160.f);
    EXPECT_LE(wrapped.width, 160.f);
    // rfind with position 0 can only match at the start, so this tests that the first line begins
    // with "the".
    EXPECT_EQ(wrapped.lines[0].rfind("the", 0), 0u);
    // Words stay whole: every line is a run of whole words.
    std::string joined;
    // Joins the lines with one space each. A word split by the wrapping, or a space kept at a line
    // end, would make the result differ from the source text.
    for (const auto& l : wrapped.lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, "the quick brown fox jumps over the lazy dog");

    // Without wrapping it is one line, wider than the rect.
    t->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->Layout().lineCount, 1);
    EXPECT_GT(t->Layout().width, 160.f);
    EXPECT_NEAR(t->preferredWidth(), t->Layout().width, 1e-3f);

    // Best fit: the largest size at which the wrapped text fits the rect's height.
    t->set_horizontalOverflow(HorizontalWrapMode::Wrap);
    t->rectTransform()->set_sizeDelta({160, 60});
    t->set_resizeTextForBestFit(true);
    t->set_resizeTextMinSize(8);
    t->set_resizeTextMaxSize(40);
    int fitted = t->resolvedFontSize();
    EXPECT_LT(fitted, 24);
    EXPECT_GE(fitted, 8);
    TextLayout fit = t->Layout();
    EXPECT_TRUE(fit.fits);
    // Equal counts mean that no line was cut off to make the text fit.
    EXPECT_EQ(fit.lineCount, fit.totalLineCount);
    EXPECT_LE(fit.height, 60.f);
    // One size up would not fit.
    TextSettings bigger;
    // Lays the same text out directly, one size larger in the same 160 x 60 box. That it fails
    // there proves the chosen size is the largest, not just one that fits.
    bigger.font = t->font();
    bigger.fontSize = float(fitted + 1);
    bigger.extents = {160, 60};
    EXPECT_FALSE(LayoutText(t->text(), bigger).fits);
    // A short text takes the maximum size.
    t->set_text("ok");
    // There is room to spare, so the search stops at the upper limit.
    EXPECT_EQ(t->resolvedFontSize(), 40);
}

TEST_F(UITest, TextTruncatesAlignsAndReadsRichTags) {
    ASSERT_TRUE(Font::Default()->loaded());
    Canvas* canvas = PixelCanvas();
    Text* t = UI::CreateText("Label", canvas->transform(), "one\ntwo\nthree\nfour", 20, Color::white(), {200, 50});
    TextLayout L = t->Layout();
    EXPECT_EQ(L.totalLineCount, 4);
    EXPECT_EQ(L.lineCount, 2);  // two lines of about 23 px fit in 50
    t->set_verticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->Layout().lineCount, 4);

    // The last tag is not a known one, so it must stay in the text as it is written.
    t->set_text("<color=#FF0000>red</color> <b>bold</b> <nope>");
    EXPECT_EQ(StripRichText(t->text()), "red bold <nope>");
    L = t->Layout();
    ASSERT_EQ(L.lines.size(), 1u);
    EXPECT_EQ(L.lines[0], "red bold <nope>");
    EXPECT_EQ(L.glyphs[0].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(L.glyphs[0].bold);
    // Glyph 4 is the b of "bold": the three letters of "red" take 0 to 2 and the space takes 3, so
    // spaces count in the glyph list.
    EXPECT_TRUE(L.glyphs[4].bold);
    EXPECT_EQ(L.glyphs[4].color, Color::white());

    // Centred alignment puts the line in the middle of the rect.
    t->set_text("mid");
    t->set_alignment(TextAnchor::MiddleCenter);
    L = t->Layout();
    float left = L.glyphs.front().x;
    EXPECT_NEAR(left, (200 - L.width) * 0.5f, 1e-3f);

    // CJK text comes from the fallback face and breaks between characters.
    t->set_alignment(TextAnchor::UpperLeft);
    t->rectTransform()->set_sizeDelta({60, 200});
    // There is no space in this text, so in a rect 60 wide it can only wrap between characters.
    t->set_text("ゲームオーバー復活");
    L = t->Layout();
    EXPECT_GT(L.lineCount, 1);
    // The mesh is checked only if a face has the glyph, so the test also passes on a machine
    // without such a font.
    if (Font::Default()->Metrics(0x30B2, 20, false).found) {
        t->SetVerticesDirty();
        EXPECT_GT(t->GetMesh().vertices().size(), 0u);
    }
}

TEST_F(UITest, TextMeshHasAQuadPerVisibleGlyph) {
    ASSERT_TRUE(Font::Default()->loaded());
    Canvas* canvas = PixelCanvas();
    Text* t = UI::CreateText("Label", canvas->transform(), "Hi there", 30, Color::white(), {300, 60});
    // Building the mesh comes before the look at the atlas, which is filled with the glyphs that
    // meshes ask for.
    const VertexHelper& vh = t->GetMesh();
    EXPECT_EQ(vh.vertices().size(), 7u * 4u);  // the space draws nothing
    EXPECT_EQ(t->mainTexture(), Font::Default()->atlas());
    // The atlas holds coverage for the glyphs it drew.
    int covered = 0;
    const auto& px = Font::Default()->atlas()->pixels();
    // Looks at the fourth byte of each four-byte pixel and counts the pixels where it is above
    // zero.
    for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 0;
    EXPECT_GT(covered, 100);
}
