// The game binary with the news feed served by the test: the popup tapped open, an item
// chosen and its action run; the cache used offline; a new version replacing the old.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "tests/support/LiveOpsRunFixture.h"
#include "tests/support/LoopbackServer.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Serves a news feed to the game, taps through its popup by script and checks the report, the
// journal, the cache folder and a screenshot. ServeFeed publishes a small document that names a
// version and links to the feed file, which in turn leads to the pictures; PointAt writes the
// settings that lead the game there. Both, and the input script, must be ready before a run. Dates
// are offsets in days from the current UTC time, so an item stays active, future or expired
// whenever the test runs.
std::string Iso(double daysFromNow) {
    return engine::DateTime::UtcNow().AddDays(daysFromNow).WithKind(engine::DateTimeKind::Utc).ToIso8601();
}

// Builds a picture of one opaque colour and returns its PNG bytes. The encoder writes to a file,
// so the bytes take a detour through the scratch path, which is removed afterwards. The default
// size needs 64 * 48 * 4 = 12288 bytes of pixels. If the file can't be read back the result is an
// empty string.
std::string Png(uint8_t r, uint8_t g, uint8_t b, const std::string& scratch, int w = 64, int h = 48) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    engine::WritePng(scratch, w, h, px);
    auto bytes = engine::Files::ReadText(scratch);
    fs::remove(scratch);
    return bytes ? *bytes : "";
}

class NewsfeedRun : public LiveOpsRunFixture {
protected:
    // Both configurations point at the server: the flat one answers nothing (shipped copy),
    // the news one 500 on the primary.
    void PointAt(const std::string& base) {
        // The numbered placeholders are left for the game to fill in. The paths served below show
        // the outcome for the news address: {0} becomes the bucket "b" and {2} the bucket path
        // "news", which gives /primary/b/news/newsfeed.dat.
        Json doc = {{"ConfigAdminModel",
                     {{"ConfigUri", base + "/none/{0}_{1}"},
                      {"ConfigFallbackUri", base + "/none/f{0}_{1}"},
                      {"Profiles", Json::array({{{"Id", "test"}, {"S3Bucket", "b"}}})}}},
                    {"NewsfeedAdminModel",
                     {{"NewsfeedUri", base + "/primary/{0}/{2}/newsfeed.dat"},
                      {"NewsfeedFallbackUri", base + "/fallback/{0}/{2}/newsfeed.dat"},
                      {"S3Bucket", "b"},
                      {"S3BucketPath", "news"},
                      {"Enable", true}}}};
        std::ofstream(liveops) << doc.dump();
    }
    // The start and end are days from now, negative for the past. The picture is a bare file name
    // that the feed's S3BaseUri completes, and it stands for both the main image and the
    // thumbnail.
    static Json Item(int id, double startDays, double endDays, bool pinned, const std::string& resource,
                     const std::string& picture) {
        return {{"Id", id},
                {"MainImage", picture},
                {"ThumbImage", picture},
                {"TitleEn", "News " + std::to_string(id)},
                {"ContentEn", "Text of item " + std::to_string(id)},
                {"Resource", resource},
                {"StartDate", Iso(startDays)},
                {"EndDate", Iso(endDays)},
                {"Pinned", pinned}};
    }
    // Version `version`: five items, three of them active: 11 (cta:playevent), 12 (https), 13 (file://).
    void ServeFeed(LoopbackServer& server, int version) {
        // The error on the primary address makes the game go on to the fallback, which is what the
        // reported source is checked for.
        server.Status("/primary/b/news/newsfeed.dat", 500);
        // The version appears both in the document and in the linked file name: version 3 leads to
        // /feeds/newsfeed_3.dat.
        server.Serve("/fallback/b/news/newsfeed.dat",
                     LoopbackServer::Lzf(Json({{"Enabled", true},
                                               {"Version", version},
                                               {"FileURL", server.Url("/feeds/newsfeed_" + std::to_string(version) + ".dat")}})
                                             .dump()));
        // The items are out of order on purpose for the checks: the report has to list 11, 12, 13,
        // with the pinned 11 and 12 ahead of 13 although 13 started last. Item 14 starts in two
        // days and 15 ended yesterday, so neither may appear, pinned or not.
        Json items = Json::array({Item(13, -0.1, 30, false, "file:///etc/passwd", "c.png"),
                                  Item(14, 2, 30, true, "", "c.png"),
                                  Item(12, -2, 30, true, "https://example.com/news", "b.png"),
                                  Item(15, -30, -1, true, "", "c.png"),
                                  Item(11, -1, 30, true, "cta:playevent", "a.png")});
        server.Serve("/feeds/newsfeed_" + std::to_string(version) + ".dat",
                     LoopbackServer::Lzf(Json({{"S3BaseUri", server.Url("/img")}, {"News", items}}).dump()));
        // Magenta belongs to item 11 alone; the screenshot test looks for this colour.
        server.Serve("/img/a.png", Png(255, 0, 255, root + "/a.tmp"));
        server.Serve("/img/b.png", Png(0, 200, 255, root + "/b.tmp"));
        server.Serve("/img/c.png", Png(255, 200, 0, root + "/c.tmp"));
    }
    // Turns each pair into one event, so {6, "NewsButton"} becomes {"at": 6, "tap": "NewsButton"}.
    void Taps(const std::vector<std::pair<double, std::string>>& events) {
        Json e = Json::array();
        for (auto& [at, name] : events) e.push_back({{"at", at}, {"tap", name}});
        Script(e);
    }
    // The default of 12 seconds leaves time after the last scripted tap, at 8.
    Json Run(double seconds = 12) {
        return Report("--headless --seconds " + std::to_string(seconds) + " --seed 5" + RunFiles() + " --input " + input);
    }
    // Collects the journal records with the given name, one JSON object per line, in file order. A
    // missing file gives an empty list, just as a journal without such a record does.
    std::vector<Json> Journal(const std::string& name) const {
        std::vector<Json> out;
        std::ifstream in(dataDir + "/kit_journal.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            Json e = Json::parse(line, nullptr, false);
            // The discarded check has to come first, since value() throws on anything that is not
            // an object.
            if (!e.is_discarded() && e.value("name", "") == name) out.push_back(e);
        }
        return out;
    }
};

}  // namespace

TEST_F(NewsfeedRun, TheFallbackFeedIsTappedThroughThenLoadsOfflineAndAVersionReplacesIt) {
    LoopbackServer server;
    ServeFeed(server, 3);
    PointAt(server.Base());
    // Item buttons count from zero, so NewsItem1 is the second item listed, 12.
    Taps({{6, "NewsButton"}, {7, "NewsItem1"}, {8, "NewsActionButton"}});

    Json first = Run();
    const Json& live = first["liveOps"];
    EXPECT_EQ(live["newsfeedConfig"]["source"], "fallback") << live.dump(1);
    EXPECT_EQ(live["newsfeedConfig"]["version"], 3);
    EXPECT_EQ(live["newsfeedConfig"]["enabled"], true);
    EXPECT_EQ(live["newsfeed"]["source"], "download");
    EXPECT_EQ(live["newsfeed"]["items"], Json::array({11, 12, 13}));
    // Item 11 is shown when the popup opens and 12 is tapped, which makes two opened news and
    // leaves only 13 unread.
    EXPECT_EQ(live["newsfeed"]["unread"], 1);
    ASSERT_EQ(live["newsActions"].size(), 1u) << live.dump(1);
    EXPECT_EQ(live["newsActions"][0]["id"], 12);
    EXPECT_EQ(live["newsActions"][0]["result"], "opened");
    EXPECT_EQ(Journal("newsfeed_action_open_url").size(), 1u);
    EXPECT_EQ(Journal("newsfeed_open_popup").size(), 1u);
    EXPECT_EQ(Journal("newsfeed_open_news").size(), 2u);
    const std::string cache = dataDir + "/NewsfeedCache/3/";
    EXPECT_TRUE(fs::exists(cache + "Newsfeed_3.json"));
    // Only the thumbnail is asked for in the case of item 13, the one active item this script
    // never opens.
    for (const char* picture : {"11_Main.png", "11_Thumb.png", "12_Main.png", "12_Thumb.png", "13_Thumb.png"})
        EXPECT_TRUE(fs::exists(cache + "Static/" + picture)) << picture;
    EXPECT_EQ(first["log"]["errors"], 0);

    // Nobody answers: both from the cache, and the read flags hold.
    server.Stop();
    Json second = Run();
    EXPECT_EQ(second["liveOps"]["newsfeedConfig"]["source"], "cache");
    EXPECT_EQ(second["liveOps"]["newsfeed"]["source"], "cache");
    EXPECT_EQ(second["liveOps"]["newsfeed"]["items"], Json::array({11, 12, 13}));
    EXPECT_EQ(second["liveOps"]["newsfeed"]["unread"], 1);

    // Version 4 replaces folder 3.
    LoopbackServer again;
    ServeFeed(again, 4);
    // The settings still hold the first server's address, so they are written again for the new
    // one.
    PointAt(again.Base());
    Json third = Run();
    EXPECT_EQ(third["liveOps"]["newsfeedConfig"]["version"], 4);
    EXPECT_EQ(third["liveOps"]["newsfeedConfig"]["deletedVersion"], 3);
    EXPECT_EQ(third["liveOps"]["newsfeed"]["source"], "download");
    EXPECT_FALSE(fs::exists(dataDir + "/NewsfeedCache/3"));
    EXPECT_TRUE(fs::exists(dataDir + "/NewsfeedCache/4/Newsfeed_4.json"));
}

TEST_F(NewsfeedRun, AFileActionIsRefusedAndThePlayEventActionStartsAMatch) {
    LoopbackServer server;
    ServeFeed(server, 3);
    PointAt(server.Base());
    Taps({{6, "NewsButton"}, {7, "NewsItem2"}, {8, "NewsActionButton"}});
    Json refused = Run();
    ASSERT_EQ(refused["liveOps"]["newsActions"].size(), 1u) << refused["liveOps"].dump(1);
    EXPECT_EQ(refused["liveOps"]["newsActions"][0]["id"], 13);
    EXPECT_EQ(refused["liveOps"]["newsActions"][0]["resource"], "file:///etc/passwd");
    EXPECT_EQ(refused["liveOps"]["newsActions"][0]["result"], "refused");
    EXPECT_TRUE(Journal("newsfeed_action_open_url").empty());
    EXPECT_EQ(Journal("newsfeed_action_error").size(), 1u);

    // No item is tapped this time, so the action button acts on the one shown at opening, item 11
    // with cta:playevent.
    Taps({{6, "NewsButton"}, {8, "NewsActionButton"}});
    Json played = Run();
    ASSERT_EQ(played["liveOps"]["newsActions"].size(), 1u);
    EXPECT_EQ(played["liveOps"]["newsActions"][0]["result"], "cta");
    EXPECT_NE(played["scenes"].dump().find("GameTimer"), std::string::npos) << played["scenes"].dump();
}

TEST_F(NewsfeedRun, TheScreenshotOfThePopupShowsTheServedPicture) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none, the same as an unset one.
    if (!display || !*display) GTEST_SKIP() << "no display: scripts/test runs this under xvfb-run";
    LoopbackServer server;
    ServeFeed(server, 3);
    PointAt(server.Base());
    // The picture is of the popup once it is up, however slowly a loaded machine gets
    // there: the tap waits for the button, the run ends a while after the popup shows.
    std::ofstream(input) << R"({"events": [{"at": 6, "tap": "NewsButton", "wait": 0.5},
                                          {"at": 6, "quit": "NewsPopup", "wait": 1.5}]})";
    auto dir = fs::path(VORL_BINARY_DIR) / "test-artifacts";
    fs::create_directories(dir);
    const std::string png = (dir / "news_popup.png").string();
    // A picture left by an earlier run would pass for this run's, both in the skip condition and
    // in the pixel counts.
    fs::remove(png);
    GameRun r = RunGame("--seconds 120 --seed 5" + RunFiles() + " --input " + input + " --screenshot " + png);
    // Skips only when the run failed and left no picture; a failed run that did write one still
    // goes on to the pixel checks.
    if (r.exitCode != 0 && !fs::exists(png)) GTEST_SKIP() << "no window could be opened on " << display;
    auto shot = engine::Texture::Load(png);
    ASSERT_TRUE(shot) << png;
    // The main picture of the first item is magenta; the popup's picture sits in the upper
    // middle of the screen (rows count from the bottom). Only the item's thumbnail, in the
    // list below, may show the colour elsewhere.
    const int w = shot->width(), h = shot->height();
    int inside = 0, outside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto c = shot->GetPixel(x, y);
            // Accepts a margin of 0.05 on each channel around pure magenta and passes over all
            // other pixels.
            if (!(c.r > 0.95f && c.g < 0.05f && c.b > 0.95f)) continue;
            // On a screen of 1000 by 2000 the area takes in x from 151 to 849 and y from 1041 to
            // 1719.
            const bool inArea = x > w * 0.15 && x < w * 0.85 && y > h * 0.52 && y < h * 0.86;
            (inArea ? inside : outside)++;
        }
    // More than one pixel in a hundred of the whole screen must be magenta inside the area, so
    // 1000 by 2000 needs at least 20001.
    EXPECT_GT(inside, w * h / 100) << png;
    // The limit grows with the picture: 20001 pixels inside allow at most 2000 outside. The added
    // 1 keeps the limit above zero when the count inside is below ten.
    EXPECT_LT(outside, inside / 10 + 1) << png;
}
