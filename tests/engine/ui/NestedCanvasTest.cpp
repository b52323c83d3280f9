// A nested canvas that overrides its sorting order draws and takes raycasts by that order
// inside its root canvas.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

class NestedCanvas : public UITest {};

TEST_F(NestedCanvas, SortingOrderDecidesDrawingAndRaycasts) {
    Canvas* root = PixelCanvas();
    // Three overlapping cards in hierarchy order; the middle one sorts itself.
    Image* cards[3];
    for (int i = 0; i < 3; ++i) {
        cards[i] = UI::CreateImage("Card" + std::to_string(i), root->transform(), Sprite::White(),
                                   Color(0.1f * i, 0, 0, 1), {200, 200});
        cards[i]->rectTransform()->set_anchoredPosition({40.f * i, 0});
    }
    auto* own = cards[1]->gameObject()->AddComponent<Canvas>();
    Image* label = UI::CreateImage("Label", cards[1]->transform(), Sprite::White(), Color::white(), {50, 50});
    Frames(1);
    struct Case {
        bool override;
        int order;
        std::vector<std::string> drawn;
        const char* top;
    } cases[] = {{false, 10, {"Card0", "Card1", "Label", "Card2"}, "Card2"},
                 {true, 10, {"Card0", "Card2", "Card1", "Label"}, "Label"},
                 {true, -1, {"Card1", "Label", "Card0", "Card2"}, "Card2"}};
    for (const Case& c : cases) {
        own->overrideSorting = c.override;
        own->sortingOrder = c.order;
        std::vector<std::string> drawn;
        root->VisitGraphics([&](Graphic* g, const Canvas::VisitState&) { drawn.push_back(g->name()); });
        EXPECT_EQ(drawn, c.drawn) << c.override << " " << c.order;
        // A point every card and the label cover: the top-most by sorting order answers.
        Vector3 p = label->transform()->position();
        RaycastResult hit = EventSystem::RaycastTop({p.x, p.y});
        ASSERT_TRUE(hit.isValid());
        EXPECT_EQ(hit.gameObject->name(), c.top);
    }
    // Turned off, the canvas stops sorting its subtree.
    own->set_enabled(false);
    std::vector<std::string> drawn;
    root->VisitGraphics([&](Graphic* g, const Canvas::VisitState&) { drawn.push_back(g->name()); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"Card0", "Card1", "Label", "Card2"}));
    (void)label;
}
