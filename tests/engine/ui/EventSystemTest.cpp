/*
 * Injects pointer, key and text input, runs frames, and checks which UI components reacted and in
 * what order. The usual path is a canvas with a few overlapping or nested objects, then a tap or a
 * hand-made press, move and release, then the expected counts, log or positions. The recorder
 * components append to one vector owned by the test, so the order of events across several objects
 * can be compared as a whole. Injected input takes effect when frames run, so each hand-made step
 * is followed by Frames before anything is checked. Positions are in screen pixels, with (270,
 * 480) as the centre where objects land by default.
 */
#include "UIFixture.h"

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

// Record the pointer events they get.
class Recorder : public MonoBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Borrowed from the test, which must set it before the first event: the handlers dereference
    // it without a check.
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnPointerDown(PointerEventData&) override { log->push_back(label + ".down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(label + ".up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(label + ".click"); }
};
// Handles only the drag events, so a press on a child and the drag of its parent can go to
// different objects in the same gesture.
class DragRecorder : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnBeginDrag(PointerEventData&) override { log->push_back(label + ".begin"); }
    void OnDrag(PointerEventData&) override { log->push_back(label + ".drag"); }
    void OnEndDrag(PointerEventData&) override { log->push_back(label + ".end"); }
};

// Has no down or up handler, so a whole tap that reaches it leaves a single entry in the log.
class ClickOnly : public MonoBehaviour, public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerClick(PointerEventData&) override { log->push_back("parent.click"); }
};

}  // namespace

TEST_F(UITest, ClickGoesToTheTopMostTargetAndNotThroughABlockingGroup) {
    Canvas* canvas = PixelCanvas();
    Button* bottom = UI::CreateButton("Bottom", canvas->transform(), "Under", {200, 200});
    // Both buttons sit at the canvas centre. This one is created later and so is drawn over the
    // bottom one, which makes it the first target for a tap there.
    Button* top = UI::CreateButton("Top", canvas->transform(), "Over", {100, 100});
    int bottomClicks = 0, topClicks = 0;
    bottom->onClick += [&] { ++bottomClicks; };
    top->onClick += [&] { ++topClicks; };
    // The edge point lies 80 px right of the centre: inside the bottom button, which reaches 100
    // px, and outside the top one, which reaches 50 px.
    const Vector2 centre(270, 480), edge(270 + 80, 480);

    Tap(centre);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    Tap(edge);  // only the big button is there
    EXPECT_EQ(bottomClicks, 1);

    // A panel drawn over both, whose group blocks raycasts: nothing under it is clicked.
    Image* panel = UI::CreateImage("Panel", canvas->transform(), nullptr, {0, 0, 0, 0.5f}, {400, 400});
    // The group keeps its default settings here, and the panel reaches 200 px to each side, so it
    // covers both tap points.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Tap(centre);
    Tap(edge);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 1);
    // The panel has no click handler and is still the top hit: the raycast finds what is drawn
    // there, and handlers are looked up afterwards.
    EXPECT_EQ(EventSystem::RaycastTop(centre).gameObject.get(), panel->gameObject());

    // A group that does not block lets the tap through to the top button.
    group->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(topClicks, 2);

    // A group that is not interactable keeps its buttons from clicking.
    auto* topGroup = top->gameObject()->AddComponent<CanvasGroup>();
    // Unlike blocksRaycasts = false, this does not open the way to what lies below. The top button
    // still takes the hit and swallows it, so neither count changes.
    topGroup->interactable = false;
    Tap(centre);
    EXPECT_EQ(topClicks, 2);
    EXPECT_EQ(bottomClicks, 1);

    // An inactive button is not hit: the one below gets the tap.
    top->gameObject()->SetActive(false);
    Tap(centre);
    EXPECT_EQ(bottomClicks, 2);
}

TEST_F(UITest, EventsWalkUpToTheFirstHandlerAndReachEveryHandlerThere) {
    std::vector<std::string> log;
    Canvas* canvas = PixelCanvas();
    Image* parent = UI::CreateImage("Parent", canvas->transform(), nullptr, Color::white(), {300, 300});
    auto* parentClick = parent->gameObject()->AddComponent<ClickOnly>();
    parentClick->log = &log;
    Image* child = UI::CreateImage("Child", parent->transform(), nullptr, Color::white(), {100, 100});
    // Two handlers of the same kind on one object: the event goes to each enabled one, and the
    // parent's click handler is not called because the child already has one.
    auto* a = child->gameObject()->AddComponent<Recorder>();
    a->log = &log;
    a->label = "a";
    auto* b = child->gameObject()->AddComponent<Recorder>();
    b->log = &log;
    b->label = "b";
    b->set_enabled(false);  // disabled handlers hear nothing

    Tap({270, 480});
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up", "a.click"}));

    // Without click handlers on the child, the click goes up to the parent.
    log.clear();
    // Now both recorders are disabled, so the search passes the child and goes on to the parent.
    // Down and up find no handler on the way and leave no entry.
    a->set_enabled(false);
    Tap({270, 480});
    EXPECT_EQ(log, (std::vector<std::string>{"parent.click"}));

    // Release somewhere else: no click.
    log.clear();
    a->set_enabled(true);
    Input::InjectPointerDown({270, 480});
    Frames(1);
    // The point (10, 10) is outside both images. The up still goes to the object that took the
    // press, but a click needs press and release on the same target.
    Input::InjectPointerUp({10, 10});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.down", "a.up"}));
}

// A press on a button inside a draggable parent: past the threshold the parent drags and
// the button gets its up at once and no click.
TEST_F(UITest, DragPastTheThresholdCancelsTheClick) {
    std::vector<std::string> log;
    Canvas* canvas = PixelCanvas();
    Image* list = UI::CreateImage("List", canvas->transform(), nullptr, Color::white(), {400, 400});
    auto* drag = list->gameObject()->AddComponent<DragRecorder>();
    drag->log = &log;
    drag->label = "list";
    // The item handles presses but not drags, so the down stays with it while the drag is taken by
    // the list above it in the hierarchy.
    Image* item = UI::CreateImage("Item", list->transform(), nullptr, Color::white(), {300, 100});
    auto* press = item->gameObject()->AddComponent<Recorder>();
    press->log = &log;
    press->label = "item";
    Input::InjectPointerDown({270, 480});
    Frames(1);
    // Moves 4 px from the press point, so neither a drag nor an up may be logged yet.
    Input::InjectPointerMove({274, 480});  // under the 10 px threshold
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"item.down"}));
    // Now 30 px from the press point, so the drag begins: the list gets its begin and the item its
    // early up.
    Input::InjectPointerMove({300, 480});
    Frames(1);
    Input::InjectPointerMove({320, 480});
    // The last move and the release arrive in the same frame. The move must still be delivered as
    // a drag before the end, which gives the second list.drag entry.
    Input::InjectPointerUp({320, 480});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "list.begin", "item.up", "list.drag", "list.drag", "list.end"}));

    // A tap without movement is still a click.
    log.clear();
    Tap({270, 480});
    EXPECT_EQ(log, (std::vector<std::string>{"item.down", "item.up", "item.click"}));
}

TEST_F(UITest, DragMovesAScrollRectAndItsInertiaDecays) {
    Canvas* canvas = PixelCanvas();
    Image* view = UI::CreateImage("View", canvas->transform(), nullptr, Color::white(), {300, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = UI::CreateRect("Content", view->transform(), {300, 2000});
    // The anchors span the parent's top edge, so a sizeDelta.x of 0 means the full width of the
    // view. With the pivot at the top, anchoredPosition.y is the distance the content has scrolled
    // up, from 0 to 2000 - 400 = 1600.
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 2000});
    content->set_anchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    Frames(1);
    // A normalized position of 1 is the top of the content and 0 its bottom.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f);

    // Drag up by 200 px over 10 frames.
    Input::InjectPointerDown({270, 400});
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // The first 20 px step already passes the threshold, so the drag starts at y = 420 and the
        // content ends at 600 - 420 = 180.
        Input::InjectPointerMove({270, 400.f + 20.f * i});
        Frames(1);
    }
    EXPECT_TRUE(scroll->isDragging());
    // The content follows the finger from where the drag began (20 px in, past the threshold).
    EXPECT_NEAR(content->anchoredPosition().y, 180.f, 1e-3f);
    Input::InjectPointerUp({270, 600});
    Frames(1);
    EXPECT_FALSE(scroll->isDragging());

    // After the release the content keeps going, slower and slower, then stops.
    float speed = scroll->velocity().y;
    // Makes sure there is real speed left at the release. Without it the decay loop below would
    // pass on content that never moved.
    EXPECT_GT(speed, 100.f);
    float last = content->anchoredPosition().y;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        float v = scroll->velocity().y;
        // Each frame is compared with the one before, so the speed may never rise and the content
        // may never move back, apart from rounding.
        EXPECT_LE(v, speed + 1e-3f) << "frame " << i;
        EXPECT_GE(content->anchoredPosition().y, last - 1e-3f);
        speed = v;
        last = content->anchoredPosition().y;
    }
    // Compared exactly: the speed must reach zero within the 120 frames, not just become very
    // small.
    EXPECT_EQ(scroll->velocity().y, 0.f);
    EXPECT_GT(content->anchoredPosition().y, 190.f);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.f);

    // Normalised positions place the content: 0 shows its bottom.
    scroll->set_verticalNormalizedPosition(0.f);
    // The content is 2000 high and the view 400, so its bottom shows when it has moved up by 1600.
    EXPECT_NEAR(content->anchoredPosition().y, 1600.f, 1e-2f);
}

TEST_F(UITest, ElasticScrollRectReturnsInsideItsBounds) {
    Canvas* canvas = PixelCanvas();
    Image* view = UI::CreateImage("View", canvas->transform(), nullptr, Color::white(), {300, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = UI::CreateRect("Content", view->transform(), {300, 800});
    // Pivot and anchors at the top again, so a negative anchoredPosition.y means the content has
    // been pulled below its upper limit.
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    content->set_anchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    // Pull down past the top by 100 px: rubber band, less than the finger moved.
    Input::InjectPointerDown({270, 500});
    Frames(1);
    // The finger goes down 100 px in two steps. The content must follow, but by less than the full
    // distance.
    Input::InjectPointerMove({270, 450});
    Frames(1);
    Input::InjectPointerMove({270, 400});
    Frames(1);
    EXPECT_LT(content->anchoredPosition().y, 0.f);
    EXPECT_GT(content->anchoredPosition().y, -100.f);
    Input::InjectPointerUp({270, 400});
    // After the release, 60 frames must be enough to bring the content back to within half a pixel
    // of its limit.
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0.f, 0.5f);
}

TEST_F(UITest, MaskClipsRaycasts) {
    Canvas* canvas = PixelCanvas();
    auto* maskRt = UI::CreateRect("Mask", canvas->transform(), {100, 100});
    maskRt->gameObject()->AddComponent<RectMask2D>();
    // The button spans 200 px to each side of the centre but the mask only 50, so a tap 150 px to
    // the right hits the button's rect and not its visible part.
    Button* b = UI::CreateButton("Wide", maskRt->transform(), "", {400, 100});
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    Tap({270 + 150, 480});  // on the button, outside the mask
    EXPECT_EQ(clicks, 0);
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, InputFieldTypesAndRaisesEndEdit) {
    Canvas* canvas = PixelCanvas();
    Image* bg = UI::CreateImage("Field", canvas->transform(), nullptr, Color::white(), {300, 60});
    Text* label = UI::CreateText("Text", bg->transform(), "", 24, Color::black(), {300, 60});
    auto* field = bg->gameObject()->AddComponent<InputField>();
    field->textComponent = label;
    // The limit counts characters, not bytes: the final text has 8 characters, two of which take
    // two bytes each in UTF-8.
    field->characterLimit = 8;
    std::vector<std::string> ended;
    field->onEndEdit += [&](const std::string& t) { ended.push_back(t); };

    Tap({270, 480});
    EXPECT_TRUE(field->isFocused());
    Input::InjectText("héllo");
    Frames(1);
    Input::InjectKey(KeyCode::Backspace, true);
    Input::InjectKey(KeyCode::Backspace, false);
    Frames(2);
    // After the backspace the field holds "héll", 4 characters, so only the first 4 of this text
    // fit: the space, w, ö and r.
    Input::InjectText(" wörld!");  // cut at 8 characters
    Frames(1);
    EXPECT_EQ(field->text(), "héll wör");
    // Return ends the edit: the callback gets the final text once and the field gives up its
    // focus.
    Input::InjectKey(KeyCode::Return, true);
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"héll wör"}));
    EXPECT_EQ(label->text(), "héll wör");

    // Focus again and press elsewhere: the edit ends too.
    Tap({270, 480});
    EXPECT_TRUE(field->isFocused());
    // Far outside the 300 x 60 field. The end event is raised again although the text did not
    // change in between.
    Tap({20, 20});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UITest, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    auto* camGo = GameObject::Create("Main Camera");
    // The tag is what makes this the main camera, through which the world-space canvas turns
    // screen points into hits.
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 0, -10});
    camGo->AddComponent<Camera>();
    auto* go = GameObject::Create("Label Canvas");
    // Built by hand, not with UI::CreateCanvas, because here the canvas keeps its own size and
    // scale in the world.
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta({200, 100});
    go->transform()->set_localScale(Vector3(0.01f));  // 2 x 1 metres
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    Button* b = UI::CreateButton("Hit", go->transform(), "", {200, 100});
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    Tap({270, 700});  // above the label
    EXPECT_EQ(clicks, 1);

    UIDrawList list;
    canvas->BuildDrawList(list);
    EXPECT_TRUE(list.worldSpace);
    // Stops here if nothing was drawn, since the loop below would pass on an empty list.
    ASSERT_FALSE(list.vertices.empty());
    for (const auto& v : list.vertices) {
        // Vertices of a world-space list are in world units: 200 x 0.01 = 2 wide and 1 high around
        // the origin, so x stays within 1 and y within 0.5.
        EXPECT_LE(std::abs(v.position.x), 1.f + 1e-4f);
        EXPECT_LE(std::abs(v.position.y), 0.5f + 1e-4f);
    }
}
