// The news-feed configuration: addresses, the cache of the last good copy, versions.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/foundation/CoroutineManager.h"
#include "tests/game/Newsfeed/NewsfeedFixture.h"

using Nf::NewsfeedConfigManager;

namespace {
// Adds nothing to the fixture; it gives these tests a suite name of their own.
class NewsfeedConfigTest : public NewsfeedTest {};
}  // namespace

TEST_F(NewsfeedConfigTest, EnableOffRaisesOnInitInsideInitWithoutARequest) {
    WriteNewsAdmin(server.Url("/cfg"), server.Url("/cfg_fallback"), false);
    int inits = 0;
    // The handler is subscribed before Init because the signal is raised inside that call, and a
    // later subscriber would miss it.
    NewsfeedConfigManager::OnInit().Subscribe([&] { ++inits; });
    NewsfeedConfigManager::Init();
    EXPECT_EQ(inits, 1) << "raised before Init returns";
    EXPECT_FALSE(NewsfeedConfigManager::Enabled());
    EXPECT_TRUE(NewsfeedConfigManager::Initialised());
    // These frames give a request that was merely queued time to go out, and a second signal time
    // to show.
    Frames(10);
    EXPECT_EQ(server.TotalRequests(), 0);
    EXPECT_EQ(inits, 1);
}

// The placeholders are filled in order, so /{0}/{1}/{2}/cfg is asked for as /b/r/news/cfg. The
// server has an answer at that path alone.
TEST_F(NewsfeedConfigTest, AFirstRunAtVersionThreeMovesTheVersionFromZero) {
    WriteNewsAdmin(server.Url("/{0}/{1}/{2}/cfg"), server.Url("/fallback"));
    const std::string doc = ConfigDoc(3, "https://cdn.example/feed_3.dat");
    server.Serve("/b/r/news/cfg", LoopbackServer::Lzf(doc));
    engine::LogCapture log;
    auto o = LoadConfig();
    ASSERT_EQ(o.inits, 1);
    EXPECT_TRUE(log.Contains("[NewsfeedConfigManager.ProcessNewsfeedConfig] newsfeed version changed 0 -> 3"));
    EXPECT_EQ(NewsfeedConfigManager::Version(), 3);
    // DeleteVersion names the version that the load replaced, which is 0 when none was stored.
    EXPECT_EQ(NewsfeedConfigManager::DeleteVersion(), 0);
    // The default of -1 shows that the 3 was really stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("newsfeed:version", -1), 3);
    EXPECT_TRUE(NewsfeedConfigManager::Enabled());
    EXPECT_EQ(NewsfeedConfigManager::NewsfeedFileURL(), "https://cdn.example/feed_3.dat");
    EXPECT_EQ(NewsfeedConfigManager::Source(), "primary");
    // The cache holds the expanded JSON text, not the LZF bytes that came over the network.
    EXPECT_EQ(Read(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri()), doc);
    EXPECT_EQ(server.Requests("/fallback"), 0);
    // The next run at version 4 names 3 as the version it replaces.
    NewsfeedConfigManager::Reset();
    // Reset leaves the stored version in place, so this load moves from 3 to 4. The document
    // itself has the feed switched off.
    server.Serve("/b/r/news/cfg", LoopbackServer::Lzf(ConfigDoc(4, "", false)));
    ASSERT_EQ(LoadConfig().inits, 1);
    EXPECT_EQ(NewsfeedConfigManager::DeleteVersion(), 3);
    EXPECT_EQ(NewsfeedConfigManager::Version(), 4);
    EXPECT_FALSE(NewsfeedConfigManager::Enabled());
    // A document that switches the feed off still counts as a successful load, so Enabled and
    // Initialised have to be read separately.
    EXPECT_TRUE(NewsfeedConfigManager::Initialised());
}

// Nothing is served at either address, so both downloads fail and the cache decides the outcome. A
// missing cache file raises OnInit with the feed off, while a file that exists but is empty raises
// OnError.
TEST_F(NewsfeedConfigTest, NoDownloadAndNoCacheSwitchesTheFeedOffAndAnEmptyCacheIsAnError) {
    WriteNewsAdmin(server.Url("/p"), server.Url("/f"));
    auto none = LoadConfig();
    EXPECT_EQ(none.inits, 1);
    EXPECT_TRUE(none.errors.empty());
    EXPECT_FALSE(NewsfeedConfigManager::Enabled());
    // OnInit alone does not mean that a configuration was loaded; here it was raised and
    // Initialised stays false.
    EXPECT_FALSE(NewsfeedConfigManager::Initialised());
    EXPECT_EQ(NewsfeedConfigManager::Source(), "none");

    NewsfeedConfigManager::Reset();
    Write(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri(), "");
    auto empty = LoadConfig();
    EXPECT_EQ(empty.inits, 0);
    EXPECT_EQ(empty.errors, std::vector<std::string>{"null or empty cache newsfeed config data"});
    EXPECT_FALSE(NewsfeedConfigManager::Enabled());
}

// Each bad primary answer falls through to the fallback; when the fallback is just as bad,
// the cached copy is used and stays byte for byte what it was.
TEST_F(NewsfeedConfigTest, EveryFaultOfThePrimaryFallsThroughToTheFallbackThenTheCache) {
    // The path is a parameter so that the same fault can be put on the primary first and on the
    // fallback later.
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&, const std::string&)> serve;
    };
    // Wrapped as {"a":"..."} the text comes to MaxDocumentBytes + 18 bytes, so it is valid JSON
    // that is refused for its size.
    const std::string big(NewsfeedConfigManager::MaxDocumentBytes + 10, ' ');
    // The faults cover the transport (status, empty or cut body, redirect), the decoding (LZF,
    // JSON, size) and the Version field, which has to be a JSON number that is whole and not
    // negative: "3", 3.5 and -1 are all refused.
    const std::vector<Case> cases = {
        {"404", [](LoopbackServer& s, const std::string& p) { s.Status(p, 404); }},
        {"500", [](LoopbackServer& s, const std::string& p) { s.Status(p, 500); }},
        {"empty body", [](LoopbackServer& s, const std::string& p) { s.Serve(p, ""); }},
        {"not LZF", [](LoopbackServer& s, const std::string& p) { s.Serve(p, std::string("\xe0\xff\x01garbage", 10)); }},
        {"not JSON", [](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf("{\"Enabled\": tr")); }},
        {"JSON null", [](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf("null")); }},
        {"version as text",
         [](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf(R"({"Version": "3"})")); }},
        {"fractional version",
         [](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf(R"({"Version": 3.5})")); }},
        {"negative version",
         [](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf(R"({"Version": -1})")); }},
        {"path in version",
         [](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf(R"({"Version": "../../x"})")); }},
        {"expands past the cap",
         [big](LoopbackServer& s, const std::string& p) { s.Serve(p, LoopbackServer::Lzf("{\"a\":\"" + big + "\"}")); }},
        {"cut short", [](LoopbackServer& s, const std::string& p) { s.Cut(p, LoopbackServer::Lzf(ConfigDoc(9, "x")), 5); }},
        {"redirect to a file", [](LoopbackServer& s, const std::string& p) { s.Redirect(p, "file:///etc/passwd"); }},
    };
    // The fallback carries version 7 and the cache version 3, so the version alone tells which
    // copy was used.
    const std::string good = ConfigDoc(7, "https://cdn.example/feed_7.dat");
    const std::string cached = ConfigDoc(3, "https://cdn.example/feed_3.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewsfeedConfigManager::Reset();
        // Without this, the version stored by the case before would carry over into this one.
        engine::PlayerPrefs::DeleteAll();
        std::string slug = c.name;
        // Spaces become underscores, so "empty body" is served at /p/empty_body and /f/empty_body.
        // Paths of its own keep a case from meeting an answer set up for another.
        std::replace(slug.begin(), slug.end(), ' ', '_');
        const std::string primary = "/p/" + slug;
        const std::string fallback = "/f/" + slug;
        WriteNewsAdmin(server.Url(primary), server.Url(fallback));
        c.serve(server, primary);
        server.Serve(fallback, LoopbackServer::Lzf(good));
        Write(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri(), cached);
        ASSERT_EQ(LoadConfig().inits, 1);
        EXPECT_EQ(NewsfeedConfigManager::Source(), "fallback");
        EXPECT_EQ(NewsfeedConfigManager::Version(), 7);
        // A good download replaces the older cached copy, even when it came from the fallback.
        EXPECT_EQ(Read(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri()), good);

        // Now the fallback is as bad as the primary.
        NewsfeedConfigManager::Reset();
        engine::PlayerPrefs::DeleteAll();
        // The first half left version 7 in the cache, so the version 3 copy is put back before
        // both addresses fail.
        Write(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri(), cached);
        // This replaces the good answer at the fallback; the primary still gives the faulty one
        // set above.
        c.serve(server, fallback);
        ASSERT_EQ(LoadConfig().inits, 1);
        EXPECT_EQ(NewsfeedConfigManager::Source(), "cache");
        EXPECT_EQ(NewsfeedConfigManager::Version(), 3);
        EXPECT_TRUE(NewsfeedConfigManager::Enabled());
        EXPECT_EQ(Read(Nf::NewsfeedUtils::CachedNewsfeedConfigFileUri()), cached);
    }
}

TEST_F(NewsfeedConfigTest, AMissingOrMalformedSettingsResourceSwitchesTheFeedOff) {
    // The empty text stands for no file at all. The others are an array in place of an object, a
    // text in place of a bool, and a number in place of an address.
    for (const char* text : {"", "[]", R"({"Enable": "yes"})", R"({"NewsfeedUri": 4, "Enable": true})"}) {
        SCOPED_TRACE(text);
        NewsfeedConfigManager::Reset();
        std::filesystem::remove(resources + "/NewsfeedAdminModel.json");
        if (*text) Write(resources + "/NewsfeedAdminModel.json", text);
        // A new capture for each text, so the error counted below was logged by this round.
        engine::LogCapture log;
        int inits = 0;
        NewsfeedConfigManager::OnInit().Subscribe([&] { ++inits; });
        NewsfeedConfigManager::Init();
        // No frame has run, so the signal came from inside Init, just as when the feed is switched
        // off by its settings.
        EXPECT_EQ(inits, 1);
        EXPECT_FALSE(NewsfeedConfigManager::Enabled());
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(server.TotalRequests(), 0);
}

// Overrides are checked for type when they are set, not when a load reads them: a number is
// refused for Enable and an array for S3Bucket. The error text names the member at fault.
TEST_F(NewsfeedConfigTest, TheRunSettingsFileChecksTheNewsfeedMember) {
    std::string error;
    EXPECT_FALSE(Cfg::SettingsResources::SetOverrides(Json::parse(R"({"NewsfeedAdminModel": {"Enable": 1}})"), error));
    EXPECT_NE(error.find("NewsfeedAdminModel"), std::string::npos) << error;
    EXPECT_FALSE(Cfg::SettingsResources::SetOverrides(Json::parse(R"({"NewsfeedAdminModel": {"S3Bucket": []}})"), error));
    // A good member replaces the shipped fields.
    WriteNewsAdmin("http://127.0.0.1:1/p", "http://127.0.0.1:1/f", false);
    // The override works field by field. It turns Enable on and replaces the primary address but
    // says nothing about {0}, and the request still goes to /x/b, so that part comes from the
    // shipped settings.
    ASSERT_TRUE(Cfg::SettingsResources::SetOverrides(
        Json{{"NewsfeedAdminModel", {{"Enable", true}, {"NewsfeedUri", server.Url("/x/{0}")}}}}, error))
        << error;
    server.Serve("/x/b", LoopbackServer::Lzf(ConfigDoc(2, "")));
    ASSERT_EQ(LoadConfig().inits, 1);
    EXPECT_EQ(NewsfeedConfigManager::Source(), "primary");
    EXPECT_EQ(NewsfeedConfigManager::Version(), 2);
}

TEST_F(NewsfeedConfigTest, ALoadCutOffWithItsHostResumesOnTheNextHost) {
    WriteNewsAdmin(server.Url("/p"), server.Url("/f"));
    // The answer is held back so that the load is certain to be unfinished when its host is
    // destroyed.
    server.Hold("/p", LoopbackServer::Lzf(ConfigDoc(2, "")));
    Outcome2 o;
    NewsfeedConfigManager::OnInit().Subscribe([&o] { ++o.inits; });
    NewsfeedConfigManager::Init();
    Frames(2);
    // Destroying the object that runs the coroutines stops the load halfway, with its first
    // request already sent.
    engine::GameObject::Destroy(Quobix::Coroutines::CoroutineManager::Instance()->gameObject());
    Frames(2);
    // Released only after the host is gone, so the first request cannot have completed the load.
    server.Release("/p");
    ASSERT_TRUE(RunUntil([&] { return o.done(); }));
    EXPECT_EQ(o.inits, 1);
    EXPECT_EQ(NewsfeedConfigManager::Source(), "primary");
    // One request from the load that was cut off and one from its resumption, yet OnInit was
    // raised only once.
    EXPECT_EQ(server.Requests("/p"), 2);
}
