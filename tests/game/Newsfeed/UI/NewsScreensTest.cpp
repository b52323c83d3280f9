// The news screens as the home scene builds them: badge, popup, list, action button, pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/home/NewsTemplates.h"
#include "engine/input/Input.h"
#include "engine/ui/UIBuilder.h"
#include "game/Newsfeed/UI/NewsMenuButton.h"
#include "game/Newsfeed/UI/NewsPopupView.h"
#include "tests/game/Newsfeed/NewsfeedFixture.h"

using namespace Quobix::Newsfeed::UI::View;
using Nf::NewsfeedManager;

namespace {

class NewsScreensTest : public NewsfeedTest {
protected:
    // Both point into the scene, are set by Build and stay null until then; the fixture does not
    // own them.
    NewsMenuButton* menu = nullptr;
    NewsPopupView* popup = nullptr;

    // The feed loaded, then the screens built and the button shown.
    void Build(const Json& items, const std::string& base = "") {
        // Pictures are looked up under /img unless a test names another base.
        ServeAndLoad(1, FeedDoc(base.empty() ? server.Url("/img") : base, items));
        // The home screen shows the button once the feed holds items.
        content::BuildNewsScreens(engine::UI::CreateCanvas("HomeCanvas")->transform())->SetActive(true);
        Frames(1);
        auto* button = engine::GameObject::Find("NewsButton");
        ASSERT_TRUE(button);
        menu = button->GetComponent<NewsMenuButton>();
        // Taken from the button's own reference, since the popup starts hidden.
        popup = menu->newsPopupView.get();
        ASSERT_TRUE(popup);
    }
    // The tests read a null result as "not visible", as with the action button and the blocker.
    static engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }
    // Takes the position in the list, not the item's id: item 1 listed first is Entry(0). Gives
    // null when there is no such entry.
    ListItemNewsfeeedThumbView* Entry(int i) {
        auto* go = Named("NewsItem" + std::to_string(i));
        return go ? go->GetComponent<ListItemNewsfeeedThumbView>() : nullptr;
    }
    std::string Badge() const { return menu->roosterText->text(); }
    bool BadgeShown() const { return menu->roosterImage->gameObject()->activeInHierarchy(); }
    // The id reported with each popup opening is a list position: -1 while no item has been
    // opened, otherwise the last opened one.
    std::vector<int> PopupIds() const {
        std::vector<int> ids;
        for (auto& e : kit.Named("newsfeed_open_popup")) ids.push_back(e.properties["id"]);
        return ids;
    }
    // Earlier ids get later dates, so the list follows the ids: 1 gives 8 March, 2 gives 7 March.
    // Works for ids 1 to 8, as 9 would make day 00. The thumbnail uses the same picture.
    static Json Pictured(int id, const std::string& main, const std::string& resource = "") {
        return Item(id, "2024-03-0" + std::to_string(9 - id) + "T00:00:00", false, resource, "2024-04-01T00:00:00", main,
                    main);
    }
};

}  // namespace

// Opening the popup also opens the first item, so the badge falls from 4 to 3 without a click in
// the list.
TEST_F(NewsScreensTest, TheBadgeCountsUnreadItemsAndEachFirstOpeningIsSavedAtOnce) {
    Build(Json::array({Item(1, "2024-03-04T00:00:00"), Item(2, "2024-03-03T00:00:00"), Item(3, "2024-03-02T00:00:00"),
                       Item(4, "2024-03-01T00:00:00")}));
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "hidden until opened";
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(Badge(), "4");
    Named("NewsButton")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
    EXPECT_EQ(Badge(), "3");
    EXPECT_EQ(popup->titleText->text(), "Title 1");
    EXPECT_FALSE(Entry(0)->rooster->activeSelf());
    EXPECT_TRUE(Entry(1)->rooster->activeSelf());

    // Saved at once: a copy of the store taken now already holds the flag.
    const std::string copy = dir + "/copy";
    std::filesystem::create_directories(copy);
    // SQLite may keep recent commits in the -wal file beside the database, so copying the main
    // file alone could miss the flag.
    for (const char* suffix : {"", "-wal", "-shm"})
        if (std::filesystem::exists(engine::PlayerPrefs::filePath() + suffix))
            std::filesystem::copy_file(engine::PlayerPrefs::filePath() + suffix, copy + "/playerprefs.sqlite" + suffix);
    Entry(0)->OnClick();
    EXPECT_EQ(Badge(), "3") << "the same item again";
    Entry(2)->OnClick();
    EXPECT_EQ(Badge(), "2");
    EXPECT_EQ(popup->titleText->text(), "Title 3");
    // Items 1 and 3 only; the repeated click on item 1 is not reported again.
    EXPECT_EQ(kit.Named("newsfeed_open_news").size(), 2u);
    // The store is global, so it is pointed at the copy for one check and then back at the real
    // folder.
    engine::PlayerPrefs::Open(copy);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("news:1"));
    engine::PlayerPrefs::Open(dir);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("news:3"));
}

// The first opening has no earlier item and reports -1; the second returns to item 2 and reports
// its position, 1.
TEST_F(NewsScreensTest, ReopeningShowsTheLastItemAndReportsItsListPosition) {
    Build(Json::array({Item(1, "2024-03-04T00:00:00"), Item(2, "2024-03-03T00:00:00", false, "dls:x")}));
    menu->ShowNewsfeed();
    Entry(1)->OnClick();
    Named("NewsCloseButton")->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(Named("NewsBlocker"));
    menu->ShowNewsfeed();
    EXPECT_EQ(popup->titleText->text(), "Title 2");
    EXPECT_EQ(PopupIds(), (std::vector<int>{-1, 1}));
}

TEST_F(NewsScreensTest, TheActionButtonShowsOnlyForAResourceAndRunsItThenCloses) {
    Build(Json::array({Item(1, "2024-03-04T00:00:00"), Item(2, "2024-03-03T00:00:00", false, "https://example.com/a")}));
    menu->ShowNewsfeed();
    // Item 1 is open at this point and has no resource.
    EXPECT_FALSE(Named("NewsActionButton")) << "no resource: hidden";
    Entry(1)->OnClick();
    auto* action = Named("NewsActionButton");
    ASSERT_TRUE(action);
    // The press both runs the action and closes the popup, so one entry in the history means that
    // it ran once.
    action->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(engine::Browser::recorded(), std::vector<std::string>{"https://example.com/a"});
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    ASSERT_EQ(NewsfeedManager::Actions().size(), 1u);
    EXPECT_EQ(NewsfeedManager::Actions()[0].result, "opened");
}

// The only item starts in May, so the feed loads properly but holds nothing to show.
TEST_F(NewsScreensTest, ShowWithNoItemsOpensNothing) {
    Build(Json::array({Item(1, "2024-05-01T00:00:00")}));
    EXPECT_FALSE(BadgeShown());
    menu->ShowNewsfeed();
    EXPECT_EQ(popup->lastNewsIndexOpen, -1);
    EXPECT_TRUE(kit.Named("newsfeed_open_news").empty());
    // The popup event is still sent, with -1, although no item opens.
    EXPECT_EQ(PopupIds(), std::vector<int>{-1});
}

// Replies arrive in the opposite order to the requests: A's is held back until B's picture is on
// screen.
TEST_F(NewsScreensTest, APictureThatArrivesAfterItsItemWasLeftIsNotShown) {
    server.Hold("/img/a.png", Png({255, 0, 0}));
    server.Serve("/img/b.png", Png({0, 0, 255}));
    Build(Json::array({Pictured(1, "a.png"), Pictured(2, "b.png"), Pictured(3, "")}));
    menu->ShowNewsfeed();  // opens A; its picture is held
    Frames(3);
    Entry(1)->OnClick();  // B
    ASSERT_TRUE(RunUntil([&] { return popup->mainImage->gameObject()->activeSelf(); }));
    server.Release("/img/a.png");
    // Waits until A's request has been made and no request is active. Without this the checks
    // could run before the late reply and prove nothing.
    RunUntil([&] { return server.Requests("/img/a.png") > 0 && engine::WebRequests::activeCount() == 0; });
    Frames(5);
    auto sprite = popup->mainImage->sprite();
    ASSERT_TRUE(sprite);
    // Blue is B's colour; had A's red picture replaced it, this channel would be 0.
    EXPECT_EQ(sprite->texture->GetPixel(1, 1).b, 1.f) << "B's picture stays";
    EXPECT_EQ(sprite->pixelsPerUnit, 100.f);
    EXPECT_EQ(sprite->pivot, engine::Vector2(0, 0));
    EXPECT_TRUE(popup->mainImage->preserveAspect());
    // An item with no main picture keeps what the large image showed.
    Entry(2)->OnClick();
    Frames(5);
    // The very same sprite object, so the image was neither cleared nor loaded again.
    EXPECT_EQ(popup->mainImage->sprite(), sprite);
    EXPECT_TRUE(popup->mainImage->gameObject()->activeSelf());
}

TEST_F(NewsScreensTest, AMissingPictureHidesTheImage) {
    server.Serve("/img/b.png", Png({0, 0, 255}));
    server.Status("/img/gone.png", 404);
    Build(Json::array({Pictured(1, "b.png"), Pictured(2, "gone.png")}));
    menu->ShowNewsfeed();
    ASSERT_TRUE(RunUntil([&] { return popup->mainImage->gameObject()->activeSelf(); }));
    Entry(1)->OnClick();
    ASSERT_TRUE(RunUntil([&] { return !popup->mainImage->gameObject()->activeSelf(); }));
    // Each thumbnail names the same file as its main picture, so the missing one hides only the
    // second entry's image.
    EXPECT_TRUE(Entry(0)->thumbImage->gameObject()->activeSelf());
    EXPECT_FALSE(Entry(1)->thumbImage->gameObject()->activeSelf());
}

TEST_F(NewsScreensTest, PulsesRunOnlyWhileTheCountIsAboveZero) {
    Build(Json::array({Item(1)}));
    ASSERT_EQ(menu->pulses.size(), 1u);
    auto* pulse = menu->pulses[0].get();
    EXPECT_TRUE(pulse->enabled());
    // Sets the count directly, without touching the items or their read flags.
    menu->UpdateRooster(0);
    EXPECT_FALSE(pulse->enabled());
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(menu->roosterText->gameObject()->activeSelf());
    menu->UpdateRooster(2);
    EXPECT_TRUE(pulse->enabled());
    EXPECT_EQ(Badge(), "2");
    // The count is worked out from the items again: the 2 set by hand is gone, and the one item,
    // now read, leaves 0.
    menu->ShowNewsfeed();  // reads the only item
    EXPECT_FALSE(pulse->enabled());
}

TEST_F(NewsScreensTest, AListLongerThanItsViewScrollsToItsLastItem) {
    Json items = Json::array();
    // Dates run from 8 March down to 3 March, so item 6 is the last entry, Entry(5).
    for (int i = 1; i <= 6; ++i) items.push_back(Item(i, "2024-03-0" + std::to_string(9 - i) + "T00:00:00"));
    Build(items);
    menu->ShowNewsfeed();
    Frames(2);
    auto corners = [](const char* name) {
        engine::Vector3 c[4];
        Named(name)->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return std::pair<float, float>{c[0].y, c[1].y};  // bottom, top
    };
    const auto [viewBottom, viewTop] = corners("NewsListView");
    ASSERT_TRUE(Entry(5));
    // Measured anew at each call, because the entry moves with the list.
    auto lastBottom = [&] {
        engine::Vector3 c[4];
        Entry(5)->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return c[0].y;
    };
    ASSERT_LT(lastBottom(), viewBottom) << "six items do not fit the view";
    // A drag upward over the list brings the last item into the view.
    const engine::Vector2 at(270, (viewBottom + viewTop) * 0.5f);
    engine::Input::InjectPointerDown(at);
    Frames(1);
    // Ten moves of 40 add up to 400, with a frame after each so that the list sees a drag and not
    // one jump.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::InjectPointerMove(at + engine::Vector2(0, 40.f * i));
        Frames(1);
    }
    engine::Input::InjectPointerUp(at + engine::Vector2(0, 400));
    // Gives the list time to settle after the release, before its position is measured.
    Frames(60);
    // One unit of slack for where the list comes to rest.
    EXPECT_GE(lastBottom(), viewBottom - 1.f);
    EXPECT_LT(corners("NewsList").first, viewTop) << "and the list stays in its view";
}
