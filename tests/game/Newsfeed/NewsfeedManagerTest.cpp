// The news feed: active items in display order, the cache per version, texts, actions
// and pictures.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/foundation/CoroutineManager.h"
#include "tests/game/Newsfeed/NewsfeedFixture.h"

using Nf::NewsfeedManager;
using Nf::NewsModel;

namespace {

class NewsfeedManagerTest : public NewsfeedTest {
protected:
    // The picture of an item as the routine host delivers it.
    struct Picture {
        // Tells an answer without a picture from no answer at all.
        bool called = false;
        std::shared_ptr<engine::Texture> texture;
    };
    Picture Fetch(const NewsModel& item, Nf::TextureType type) {
        // Shared with the callback, which may still run after RunUntil has given up and this
        // method has returned.
        auto p = std::make_shared<Picture>();
        Quobix::Coroutines::CoroutineManager::Instance()->StartExternalCoroutine(
            item.GetTexture(type, [p](std::shared_ptr<engine::Texture> t) {
                p->called = true;
                p->texture = std::move(t);
            }));
        RunUntil([&] { return p->called; });
        return *p;
    }
};

}  // namespace

// At noon on 10 March item 3 has not begun, item 5 ended on the 9th, and item 7 starts at this
// very instant, which does not yet count as active. Of the rest, pinned 4 (3 March) comes before
// pinned 2 (1 March), then 1 and 6 share a date and keep their feed order.
TEST_F(NewsfeedManagerTest, OnlyActiveItemsShowPinnedFirstNewestFirstTiesInFeedOrder) {
    Json items = Json::array({Item(1, "2024-03-05T00:00:00"),                            // unpinned, 5 March
                              Item(2, "2024-03-01T00:00:00", true),                      // pinned, 1 March
                              Item(3, "2024-03-20T00:00:00", true),                      // future
                              Item(4, "2024-03-03T00:00:00", true),                      // pinned, 3 March
                              Item(5, "2024-02-01T00:00:00", false, "", "2024-03-09T00:00:00"),  // expired
                              Item(6, "2024-03-05T00:00:00"),                            // tie with 1
                              Item(7, "2024-03-10T12:00:00")});                          // starts exactly now
    ServeAndLoad(1, FeedDoc(server.Base(), items));
    EXPECT_TRUE(NewsfeedManager::Initialised());
    EXPECT_EQ(Ids(), (std::vector<int>{4, 2, 1, 6}));
    // The four shown items are all unread; the three inactive ones do not count.
    EXPECT_EQ(NewsfeedManager::RoosterNewsCount(), 4);
    EXPECT_EQ(NewsfeedManager::Source(), "download");
}

// No feed is loaded: RunAction needs only the item. Each row runs one resource and checks five
// places: analytics, error log, browser, OnAction and the action history.
TEST_F(NewsfeedManagerTest, ActionsOpenOnlyWebPagesAndReportEachOutcome) {
    struct Case {
        std::string resource;
        std::string event;   // analytics event, "" for none
        std::string detail;  // its second property
        std::string result;  // newsActions result, "" for none
        std::vector<std::string> opened;
        std::vector<std::pair<Quobix::Newsfeed::ActionType, std::string>> actions;
    };
    using A = Quobix::Newsfeed::ActionType;
    const std::vector<Case> cases = {
        {"", "", "", "", {}, {}},
        {"https://example.com/news?a=1", "newsfeed_action_open_url", "https://example.com/news?a=1", "opened",
         {"https://example.com/news?a=1"}, {}},
        {"file:///etc/passwd", "newsfeed_action_error", "Refused address: file:///etc/passwd", "refused", {}, {}},
        {"intent://x", "newsfeed_action_error", "Refused address: intent://x", "refused", {}, {}},
        {"cta:x://y", "newsfeed_action_error", "Refused address: cta:x://y", "refused", {}, {}},
        {"cta:playevent", "newsfeed_action_cta", "playevent", "cta", {}, {{A::CTA, "playevent"}}},
        {"dls:x", "newsfeed_action_dls", "x", "dls", {}, {{A::DLS, "x"}}},
        {"a:b:c", "newsfeed_action_error", "Bad formed action string: a:b:c", "error", {}, {}},
        {"abc", "newsfeed_action_error", "Bad formed action string: abc", "error", {}, {}},
        {"web:page", "newsfeed_action_error", "Unknown type: web action: page", "error", {}, {}},
    };
    std::vector<std::pair<A, std::string>> raised;
    // Subscribed once for the whole table; raised is emptied for each row.
    NewsfeedManager::OnAction().Subscribe([&](A type, std::string action) { raised.emplace_back(type, action); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        // Recorders are emptied per row, and StartRecording begins a new list, so an address
        // opened by one row cannot satisfy or spoil the next.
        kit.events.clear();
        raised.clear();
        engine::Browser::StartRecording();
        // The history is not emptied between rows, so growth by one is checked instead of the
        // total.
        const size_t before = NewsfeedManager::Actions().size();
        std::string error;
        // An invalid item gives no model and puts the reason in error, which the assertion prints.
        auto item = NewsModel::FromJson(Item(42, "2024-03-01T00:00:00", false, c.resource), error);
        ASSERT_TRUE(item) << error;
        engine::LogCapture log;
        NewsfeedManager::RunAction(*item);
        if (c.event.empty()) {
            EXPECT_TRUE(kit.events.empty());
        } else {
            ASSERT_EQ(kit.events.size(), 1u);
            EXPECT_EQ(kit.events[0].name, c.event);
            EXPECT_EQ(kit.events[0].properties["id"], 42);
            // The detail sits under a key that depends on the event: "dls:x" is reported as dls =
            // "x", while refused and badly formed resources both use "error".
            const char* key = c.event == "newsfeed_action_open_url" ? "url"
                              : c.event == "newsfeed_action_cta"    ? "cta"
                              : c.event == "newsfeed_action_dls"    ? "dls"
                                                                    : "error";
            EXPECT_EQ(kit.events[0].properties[key], c.detail);
        }
        // The error log must agree with analytics in both directions: refused and malformed
        // resources log an error, and the other rows log none.
        EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, c.event == "newsfeed_action_error");
        EXPECT_EQ(engine::Browser::recorded(), c.opened);
        EXPECT_EQ(raised, c.actions);
        if (c.result.empty()) {
            EXPECT_EQ(NewsfeedManager::Actions().size(), before);
        } else {
            ASSERT_EQ(NewsfeedManager::Actions().size(), before + 1);
            EXPECT_EQ(NewsfeedManager::Actions().back().result, c.result);
            // The history keeps the full resource, such as "cta:playevent", where the event holds
            // only "playevent".
            EXPECT_EQ(NewsfeedManager::Actions().back().resource, c.resource);
        }
    }
}

// One model is read under several locales, which shows that the language is looked up at each call
// and not fixed when the item is parsed.
TEST_F(NewsfeedManagerTest, TextsFollowTheSystemLanguageAndFallBackToEnglish) {
    Json item = Item(1);
    item["TitleFr"] = "Titre";
    item["ContentDe"] = "Inhalt";
    std::string error;
    auto n = NewsModel::FromJson(item, error);
    ASSERT_TRUE(n) << error;
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(NewsfeedManager::GetNewsTitle(*n), "Title 1") << "empty German title";
    // Each text falls back on its own: in German the empty title turns English while the content
    // stays German.
    EXPECT_EQ(NewsfeedManager::GetNewsContent(*n), "Inhalt");
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(NewsfeedManager::GetNewsTitle(*n), "Titre");
    ::setenv("LC_ALL", "nl_NL.UTF-8", 1);
    // The item has no Dutch field at all, and that falls back just as an empty one does.
    EXPECT_EQ(NewsfeedManager::GetNewsTitle(*n), "Title 1");
    // The two Chinese scripts need separate suffixes, since they are separate texts in the feed.
    EXPECT_EQ(NewsfeedManager::LanguageSuffix("ChineseTraditional"), "Zhtr");
    EXPECT_EQ(NewsfeedManager::LanguageSuffix("ChineseSimplified"), "Zhsi");
}

// Version 4 is the one recorded as cached, version 2 is a leftover that nothing records, and
// version 5 is served. Both old folders must go once 5 is stored.
TEST_F(NewsfeedManagerTest, ANewVersionDeletesEveryOtherVersionFolderOnceCached) {
    const std::string root = Nf::NewsfeedUtils::NewsfeedConfigCachePath();
    Write(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(4), FeedDoc(server.Base(), Json::array({Item(1)})));
    Write(Nf::NewsfeedUtils::GetCacheNewsfeedStaticPath(4) + "1_Main.png", "png");
    Write(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(2), "left by a run whose download failed");
    // Only folders named for a version may be removed, so a file under another name has to
    // survive.
    Write(root + "notes/keep.txt", "not a version folder");
    engine::PlayerPrefs::SetInt("newsfeed:version", 4);
    ServeAndLoad(5, FeedDoc(server.Base(), Json::array({Item(1), Item(2)})));
    // Names only the recorded version, yet folder 2 disappears as well, so the clean-up cannot
    // rest on this number alone.
    EXPECT_EQ(Nf::NewsfeedConfigManager::DeleteVersion(), 4);
    EXPECT_TRUE(engine::Files::Exists(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(5)));
    EXPECT_FALSE(std::filesystem::exists(root + "4"));
    EXPECT_FALSE(std::filesystem::exists(root + "2"));
    EXPECT_TRUE(std::filesystem::exists(root + "notes/keep.txt"));
    // The configuration's own cache must outlast the clean-up, because an offline start reads it
    // to learn the version.
    EXPECT_TRUE(std::filesystem::exists(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri()));
}

// The first load fills the cache; the second runs with the server stopped and can draw only on
// what was stored.
TEST_F(NewsfeedManagerTest, TheCachedFeedLoadsOffline) {
    ServeAndLoad(3, FeedDoc(server.Base(), Json::array({Item(1), Item(2, "2024-03-02T00:00:00")})));
    const std::string cached = Read(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(3));
    server.Stop();
    // Drops the state held in memory, as a new run would, while files and preferences stay.
    Nf::NewsfeedLinks::ResetAll();
    ASSERT_EQ(LoadConfig().inits, 1);
    EXPECT_EQ(Nf::NewsfeedConfigManager::Source(), "cache");
    ASSERT_EQ(LoadFeed().inits, 1);
    EXPECT_TRUE(NewsfeedManager::Initialised());
    EXPECT_EQ(NewsfeedManager::Source(), "cache");
    // Item 2 starts a day later than item 1 and so comes first; cached items are sorted like
    // downloaded ones.
    EXPECT_EQ(Ids(), (std::vector<int>{2, 1}));
    // Loading from the cache leaves the stored file byte for byte as it was.
    EXPECT_EQ(Read(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(3)), cached);
}

// One bad item rejects the whole feed: in the first row item 2 is valid, and still no news is
// shown.
TEST_F(NewsfeedManagerTest, AFeedThatDoesNotProcessIsNeverCached) {
    Json textId = Item(1);
    // Looks like a number but is text, and ids are not converted.
    textId["Id"] = "1";
    Json fraction = Item(1);
    fraction["Id"] = 1.5;
    Json pathId = Item(1);
    // Ids become part of picture file names such as 1_Main.png, so a text holding path parts must
    // not get through.
    pathId["Id"] = "../../etc";
    Json badDate = Item(1, "the first of March");
    const std::vector<std::pair<const char*, std::string>> feeds = {
        {"text id", FeedDoc(server.Base(), Json::array({Item(2), textId}))},
        {"fractional id", FeedDoc(server.Base(), Json::array({fraction}))},
        {"path in id", FeedDoc(server.Base(), Json::array({pathId}))},
        {"bad date", FeedDoc(server.Base(), Json::array({badDate}))},
        {"no News", Json({{"S3BaseUri", "x"}}).dump()},
        {"not JSON", "{\"News\": ["},
    };
    for (auto& [name, feed] : feeds) {
        SCOPED_TRACE(name);
        // Each row starts like a first run, with no loaded links and no recorded version from the
        // row before.
        Nf::NewsfeedLinks::ResetAll();
        engine::PlayerPrefs::DeleteAll();
        server.Serve("/cfg", LoopbackServer::Lzf(ConfigDoc(6, server.Url("/feed"))));
        server.Serve("/feed", LoopbackServer::Lzf(feed));
        WriteNewsAdmin(server.Url("/cfg"), server.Url("/cfg_fallback"));
        // The last good feed stays until another one is cached.
        Write(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(5), FeedDoc(server.Base(), Json::array({Item(1)})));
        ASSERT_EQ(LoadConfig().inits, 1);
        auto o = LoadFeed();
        // OnInit still comes once, so whoever waits for the feed goes on; Initialised() tells them
        // that there is none.
        EXPECT_EQ(o.inits, 1);
        EXPECT_FALSE(NewsfeedManager::Initialised());
        EXPECT_TRUE(NewsfeedManager::News().empty());
        // Version 6 must leave no file, or a later run would take the bad feed from the cache.
        // Version 5 stays because old versions are deleted only after a new one is stored.
        EXPECT_FALSE(engine::Files::Exists(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(6)));
        EXPECT_TRUE(engine::Files::Exists(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(5)));
    }
}

// The recorded and the served version are both 3, so by version alone the cache looks current. Its
// file is well-formed JSON with a text id, which shows up only when the items are processed.
TEST_F(NewsfeedManagerTest, ACachedFeedThatDoesNotProcessIsDownloadedAgainInTheSameRun) {
    Write(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(3), "{\"News\": [{\"Id\": \"x\"}]}");
    engine::PlayerPrefs::SetInt("newsfeed:version", 3);
    const std::string good = FeedDoc(server.Base(), Json::array({Item(8)}));
    ServeAndLoad(3, good);
    EXPECT_TRUE(NewsfeedManager::Initialised());
    EXPECT_EQ(NewsfeedManager::Source(), "download");
    EXPECT_EQ(Ids(), std::vector<int>{8});
    // One download repairs the cache within the same load, with no second attempt.
    EXPECT_EQ(server.Requests("/feed_3"), 1);
    // The feed was served compressed, but the cache holds the plain JSON text.
    EXPECT_EQ(Read(Nf::NewsfeedUtils::GetCachedNewsfeedFileUri(3)), good);
}

// The two failures end differently: a 404 raises OnInit with the feed off, while a reply with an
// empty body raises OnError.
TEST_F(NewsfeedManagerTest, AFailedDownloadLeavesTheFeedOffAndAnEmptyOneIsAnError) {
    server.Serve("/cfg", LoopbackServer::Lzf(ConfigDoc(2, server.Url("/feed"))));
    WriteNewsAdmin(server.Url("/cfg"), server.Url("/cfg_fallback"));
    ASSERT_EQ(LoadConfig().inits, 1);
    server.Status("/feed", 404);
    auto failed = LoadFeed();
    EXPECT_EQ(failed.inits, 1);
    EXPECT_FALSE(NewsfeedManager::Initialised());
    // Replaces the 404 at the same address. Nothing was cached by the failed attempt, so the
    // second load asks the server again.
    server.Serve("/feed", "");
    auto empty = LoadFeed();
    EXPECT_EQ(empty.errors, std::vector<std::string>{"null or empty remote newsfeed"});
}

TEST_F(NewsfeedManagerTest, PicturesComeFromTheCacheOrAreDownloadedDecodedAndOnlyThenCached) {
    const std::string red = Png({255, 0, 0});
    server.Serve("/img/red.png", red);
    server.Status("/img/gone.png", 404);
    // Starts with a valid PNG signature, so only real decoding finds it out; the length is 8
    // signature bytes plus 10 of text.
    server.Serve("/img/corrupt.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
    // A GIF under a .png name. The explicit length of 14 keeps the zero bytes, at which a plain C
    // string would end.
    server.Serve("/img/gif.png", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
    // Has only 4097 pixels in all, so it is the width, not the amount of data, that gets it
    // refused.
    server.Serve("/img/huge.png", Png({0, 0, 255}, 4097, 1));
    ServeAndLoad(3, FeedDoc(server.Url("/img"),
                            Json::array({Item(1, "2024-03-01T00:00:00", false, "", "2024-04-01T00:00:00", "red.png", "red.png"),
                                         Item(2, "2024-03-01T00:00:00", false, "", "2024-04-01T00:00:00", "gone.png", "gone.png"),
                                         Item(3, "2024-03-01T00:00:00", false, "", "2024-04-01T00:00:00", "corrupt.png", "corrupt.png"),
                                         Item(4, "2024-03-01T00:00:00", false, "", "2024-04-01T00:00:00", "", "red.png"),
                                         Item(5, "2024-03-01T00:00:00", false, "", "2024-04-01T00:00:00", "gif.png", "gif.png"),
                                         Item(6, "2024-03-01T00:00:00", false, "", "2024-04-01T00:00:00", "huge.png", "huge.png")})));
    // Returns a copy, or an empty model when the id is not among the shown items.
    auto find = [](int id) {
        for (auto& n : NewsfeedManager::News())
            if (n.Id == id) return n;
        return NewsModel();
    };
    const std::string statics = Nf::NewsfeedUtils::GetCacheNewsfeedStaticPath(3);

    Picture downloaded = Fetch(find(1), Nf::TextureType::Main);
    ASSERT_TRUE(downloaded.texture);
    EXPECT_EQ(downloaded.texture->width(), 8);
    // Pixels are read as floats, so a channel value of 255 comes back as 1.
    EXPECT_EQ(downloaded.texture->GetPixel(2, 2).r, 1.f);
    // The cache keeps the downloaded bytes themselves, not a picture encoded again.
    EXPECT_EQ(Read(statics + "1_Main.png"), red);
    EXPECT_EQ(server.Requests("/img/red.png"), 1);
    Picture cached = Fetch(find(1), Nf::TextureType::Main);
    ASSERT_TRUE(cached.texture);
    EXPECT_EQ(server.Requests("/img/red.png"), 1) << "from the cache";

    // Missing, corrupt, GIF and too wide, in that order. In each case the callback must still run,
    // with no texture, and nothing may reach the cache, where a later fetch would find it.
    for (int id : {2, 3, 5, 6}) {
        SCOPED_TRACE(id);
        Picture none = Fetch(find(id), Nf::TextureType::Main);
        EXPECT_TRUE(none.called);
        EXPECT_FALSE(none.texture);
        EXPECT_FALSE(engine::Files::Exists(statics + std::to_string(id) + "_Main.png"));
    }
    // A thumbnail without a main picture is never shown, and never asked for.
    const int before = server.Requests("/img/red.png");
    // The thumbnail names red.png, which the server does have, so the empty answer comes from the
    // missing main picture and not from a failed download.
    Picture thumb = Fetch(find(4), Nf::TextureType::Thumb);
    EXPECT_TRUE(thumb.called);
    EXPECT_FALSE(thumb.texture);
    EXPECT_EQ(server.Requests("/img/red.png"), before);
}

// The file exists and is a valid PNG, so only the kind of address can be the reason for getting no
// picture.
TEST_F(NewsfeedManagerTest, PicturesAreFetchedOnlyFromWebAddresses) {
    const std::string local = dir + "/local";
    Write(local + "/red.png", Png({255, 0, 0}));
    ServeAndLoad(3, FeedDoc("file://" + local, Json::array({Item(1, "2024-03-01T00:00:00", false, "",
                                                                  "2024-04-01T00:00:00", "red.png", "red.png")})));
    // The feed itself is accepted with such a base; the refusal comes when the picture is fetched.
    ASSERT_EQ(NewsfeedManager::News().size(), 1u);
    Picture none = Fetch(NewsfeedManager::News()[0], Nf::TextureType::Main);
    EXPECT_TRUE(none.called);
    EXPECT_FALSE(none.texture) << "a file address is never read";
    EXPECT_FALSE(engine::Files::Exists(Nf::NewsfeedUtils::GetCacheNewsfeedStaticPath(3) + "1_Main.png"));
}
