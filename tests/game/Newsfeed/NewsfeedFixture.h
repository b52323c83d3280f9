/*
 * Runs the real configuration and feed managers against a loopback server and gives tests builders
 * for the documents they read. A test writes the settings, serves a configuration whose FileURL
 * names the feed, then calls LoadConfig before LoadFeed, because the feed's address and version
 * come from the configuration; ServeAndLoad does the whole chain. Links, analytics backend,
 * browser recording and clock are global, so BeforeEach replaces them and AfterEach puts them
 * back.
 */
#pragma once
// The live-operations fixture plus the news feed's settings, documents and pictures, a
// kit that records its analytics, and a fixed clock (10 March 2024, noon UTC).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Browser.h"
#include "engine/core/DateTime.h"
#include "engine/render/Texture.h"
#include "game/Newsfeed/NewsfeedConfigManager.h"
#include "game/Newsfeed/NewsfeedLinks.h"
#include "game/Newsfeed/NewsfeedManager.h"
#include "game/Newsfeed/NewsfeedUtils.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Links.h"
#include "tests/game/Config/LiveOpsFixture.h"

namespace Nf = Quobix::Newsfeed;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

struct RecordingKit : KitCalls::Backend {
    struct Entry {
        std::string name;
        Json properties;
    };
    std::vector<Entry> events;
    // Stores copies, so an entry outlives the call that reported it.
    void CustomEvent(const std::string& name, const KitCalls::Properties& p) override { events.push_back({name, p}); }
    // Gives copies in the order reported, and an empty list when the event never came.
    std::vector<Entry> Named(const std::string& name) const {
        std::vector<Entry> out;
        for (auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
};

class NewsfeedTest : public LiveOpsTest {
protected:
    RecordingKit kit;
    LoopbackServer server;

    // The base set-up runs first and the base clean-up last, so everything replaced here lives
    // wholly inside them.
    void BeforeEach() override {
        LiveOpsTest::BeforeEach();
        Nf::NewsfeedLinks::ResetAll();
        KitCalls::SetBackend(&kit);
        engine::Browser::StartRecording();
        engine::DateTime::SetUtcNowOverride(*engine::DateTime::FromDate(2024, 3, 10, 12, 0, 0, 0, engine::DateTimeKind::Utc));
        // With a zero offset, a date text without a zone means the same instant whether it is read
        // as local or as UTC, whatever the machine's own zone.
        engine::DateTime::SetLocalOffsetOverride(engine::TimeSpan{0});
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
    }
    void AfterEach() override {
        // Requests end first, while the server member they talk to still exists.
        engine::WebRequests::AbortAll();
        Nf::NewsfeedLinks::ResetAll();
        Links::ResetAll();
        engine::Browser::StopRecording();
        engine::DateTime::SetUtcNowOverride(std::nullopt);
        engine::DateTime::SetLocalOffsetOverride(std::nullopt);
        ::unsetenv("LC_ALL");
        // The backend is a member of this fixture, so the global pointer must be dropped before
        // the fixture is destroyed.
        KitCalls::SetBackend(nullptr);
        LiveOpsTest::AfterEach();
    }

    // The settings resource: both address templates as given ({0} bucket "b", {2} folder "news").
    void WriteNewsAdmin(const std::string& primary, const std::string& fallback, bool enable = true) {
        Json admin = {{"NewsfeedUri", primary}, {"NewsfeedFallbackUri", fallback}, {"S3BucketRegionEndPoint", "r"},
                      {"S3Bucket", "b"},        {"S3BucketPath", "news"},          {"Enable", enable}};
        Write(resources + "/NewsfeedAdminModel.json", admin.dump());
    }
    static std::string ConfigDoc(int version, const std::string& fileUrl, bool enabled = true) {
        return Json({{"Enabled", enabled}, {"Version", version}, {"FileURL", fileUrl}}).dump();
    }
    // An item active on the fixed clock unless its dates say otherwise.
    static Json Item(int id, const std::string& start = "2024-03-01T00:00:00", bool pinned = false,
                     const std::string& resource = "", const std::string& end = "2024-04-01T00:00:00",
                     const std::string& main = "", const std::string& thumb = "") {
        // TitleDe is present but empty, which lets a test tell an empty translation from an absent
        // one such as TitleFr.
        return {{"Id", id},          {"MainImage", main},  {"ThumbImage", thumb},   {"TitleEn", "Title " + std::to_string(id)},
                {"TitleDe", ""},     {"ContentEn", "Text " + std::to_string(id)}, {"Resource", resource},
                {"StartDate", start}, {"EndDate", end},    {"Pinned", pinned}};
    }
    // Picture names are appended to the base: ".../img" and "red.png" are requested as
    // /img/red.png.
    static std::string FeedDoc(const std::string& base, const Json& items) {
        return Json({{"S3BaseUri", base}, {"News", items}}).dump();
    }
    // A PNG of one colour.
    std::string Png(Rgb c, int w = 8, int h = 6) {
        // Four bytes a pixel, so the default 8 by 6 takes 192 bytes; the fourth is alpha, kept
        // opaque.
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = 255;
        }
        const std::string path = dir + "/png.tmp";
        engine::WritePng(path, w, h, px);
        std::string bytes = Read(path);
        std::filesystem::remove(path);
        return bytes;
    }

    // The configuration served at version `version`, loaded through its manager.
    struct Outcome2 {
        int inits = 0;
        std::vector<std::string> errors;
        // True after the first event of either kind. If neither arrives, both stay empty and a
        // caller's check of inits fails.
        bool done() const { return inits + static_cast<int>(errors.size()) > 0; }
    };
    Outcome2 LoadConfig() {
        Outcome2 o;
        // Subscribed before Init, so an event raised during Init itself is counted too.
        Nf::NewsfeedConfigManager::OnInit().Subscribe([&o] { ++o.inits; });
        Nf::NewsfeedConfigManager::OnError().Subscribe([&o](std::string e) { o.errors.push_back(std::move(e)); });
        Nf::NewsfeedConfigManager::Init();
        RunUntil([&] { return o.done(); });
        // The handlers hold a reference to the local o and must be gone before it is.
        Nf::NewsfeedConfigManager::OnInit().Clear();
        Nf::NewsfeedConfigManager::OnError().Clear();
        return o;
    }
    // Needs a loaded configuration. An init does not prove a usable feed: a failed download or a
    // feed that does not process also ends in OnInit, with Initialised() false.
    Outcome2 LoadFeed() {
        Outcome2 o;
        Nf::NewsfeedManager::OnInit().Subscribe([&o] { ++o.inits; });
        Nf::NewsfeedManager::OnError().Subscribe([&o](std::string e) { o.errors.push_back(std::move(e)); });
        Nf::NewsfeedManager::Init();
        RunUntil([&] { return o.done(); });
        Nf::NewsfeedManager::OnInit().Clear();
        Nf::NewsfeedManager::OnError().Clear();
        return o;
    }
    // Configuration at `version` from the primary address, then the feed.
    void ServeAndLoad(int version, const std::string& feed) {
        // The path carries the version, so version 3 is served at /feed_3 and a test can count its
        // requests.
        server.Serve("/cfg", LoopbackServer::Lzf(ConfigDoc(version, server.Url("/feed_" + std::to_string(version)))));
        server.Serve("/feed_" + std::to_string(version), LoopbackServer::Lzf(feed));
        WriteNewsAdmin(server.Url("/cfg"), server.Url("/cfg_fallback"));
        // A failed assertion leaves only this helper; the feed is then not loaded, but the calling
        // test goes on.
        ASSERT_EQ(LoadConfig().inits, 1);
        ASSERT_EQ(LoadFeed().inits, 1);
    }
    // Keeps the manager's order, so one comparison checks both which items are shown and how they
    // are sorted.
    std::vector<int> Ids() const {
        std::vector<int> out;
        for (auto& n : Nf::NewsfeedManager::News()) out.push_back(n.Id);
        return out;
    }
};
