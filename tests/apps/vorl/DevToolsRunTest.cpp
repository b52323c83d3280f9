// The game binary with --dev: the configuration-model console against s3rver (upload a
// variant in one run, import it in the next), the cheats in a timed match, and pictures
// of every developer window under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture.h"
#include "game/foundation/CompressionUtils.h"
#include "game/tools/S3Manager.h"
#include "tests/support/LiveOpsRunFixture.h"
#include "tests/support/S3rverEndpoint.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace Quobix::Config::AWS;

namespace {

// The console settings, the uploads, the read-back address and the delete share this bucket name,
// so a change here moves them together.
const char* BUCKET = "vorl-game";

// Prepares the storage side of a run and the local settings that lead the game there. A test that
// needs the console calls PointAtS3rver first and starts the game afterwards, because the game
// reads these files while it runs.
class DevToolsRun : public LiveOpsRunFixture {
protected:
    // s3rver holds the configuration and the model, as the storage does for the game, and
    // the settings give the console its credentials there.
    void PointAtS3rver(S3Manager& s3, const std::string& endpoint) {
        // The shipped configuration is kept except for the model's address, which has to lead back
        // to the same bucket. With an endpoint E it becomes E/vorl-game/config_model/, the folder
        // the model is put in two lines further down.
        Json flat = Json::parse(ShippedConfigText());
        flat["items"]["config_model_uri"] = endpoint + "/" + BUCKET + "/config_model/";
        Put(s3, "config/config_1.dat", flat.dump(), root + "/flat.tmp");
        Put(s3, "config_model/config_model_1.dat", ShippedModelText(), root + "/model.tmp");
        std::ofstream(root + "/creds.json") << R"({"accessKeyId": "S3RVER", "secretAccessKey": "S3RVER"})";
        // The braces stay in the text as placeholders. With the bucket for {0} and 1 for {1}, the
        // first pattern gives the place of config/config_1.dat uploaded above. Nothing is put
        // under fallback/ here, so a run that is served a configuration got it from the first
        // pattern.
        WriteConfigAdmin(endpoint + "/{0}/config/config_{1}.dat", endpoint + "/{0}/fallback/config_{1}.dat",
                         {{"Id", "dev"},
                          {"S3Bucket", BUCKET},
                          {"S3BucketRegionEndPoint", "us-east-1"},
                          {"S3RuntimeCredentialFileUri", root + "/creds.json"},
                          {"S3Endpoint", endpoint}});
    }
    // Blocking put through our own client (public-read).
    static void Put(S3Manager& s3, const std::string& key, const std::string& text, const std::string& scratch) {
        auto bytes = Quobix::Util::CompressionUtils::Compress(text);
        // The stream is a temporary, so it is flushed and closed at the end of this statement.
        // That matters because the upload on the next line reads the file back from disk; a named
        // stream would still hold bytes in its buffer.
        std::ofstream(scratch, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
        s3.UploadFile(scratch, BUCKET, key);
    }
};

}  // namespace

TEST_F(DevToolsRun, TheConsoleUploadsAVariantAndTheNextRunImportsIt) {
    const std::string endpoint = S3rverEndpoint();
    ASSERT_FALSE(endpoint.empty()) << "s3rver is not running (fixture s3rver_start)";
    S3Manager s3("S3RVER", "S3RVER", RegionEndpoint::GetBySystemName("us-east-1"), endpoint);
    PointAtS3rver(s3, endpoint);
    // Both runs share these flags, including the path of the input script. Calling Script again
    // between them is what makes the second run behave differently.
    const std::string common = "--headless --dev --seconds 15" + RunFiles() + " --input " + input;

    Script(Json::array({{{"at", 8}, {"dev", "ConfigModelConsole.Upload"}}}));
    Json first = Report(common);
    const Json& console = first["dev"]["console"];
    EXPECT_EQ(first["liveOps"]["configModel"]["source"], "remote") << first["liveOps"].dump(1);
    // A hard stop: without a ready storage client there is no variant name or upload to read, and
    // the checks below would only hide the real cause.
    ASSERT_EQ(console["storage"], "ready") << console.dump(1);
    const std::string name = console["variantName"];
    ASSERT_EQ(console["uploads"].size(), 1u) << console.dump(1);
    EXPECT_EQ(console["uploads"][0]["error"], "");
    EXPECT_EQ(console["uploads"][0]["key"], "config_model/variants/" + name + ".dat");
    // The variant's index in the list doubles as the number of NextVariant presses the second run
    // needs, since the selection starts at the first entry. -1 marks a variant that is not listed.
    int position = -1;
    for (size_t i = 0; i < console["variants"].size(); ++i)
        if (console["variants"][i] == name + ".dat") position = static_cast<int>(i);
    ASSERT_GE(position, 0) << "the new variant is listed: " << console["variants"].dump();

    // The next run picks it in the list and imports it.
    Json events = Json::array();
    // The presses are 0.1 s apart from 6 s on: index 3 gives 6.0, 6.1 and 6.2, and index 0 gives
    // none. Up to thirty presses end at 8.9 s, still ahead of the import at 9 s; a longer list
    // would need a later import.
    for (int i = 0; i < position; ++i) events.push_back({{"at", 6 + 0.1 * i}, {"dev", "ConfigModelConsole.NextVariant"}});
    events.push_back({{"at", 9}, {"dev", "ConfigModelConsole.Import"}});
    Script(events);
    Json second = Report(common);
    const Json& imports = second["dev"]["console"]["imports"];
    ASSERT_EQ(imports.size(), 1u) << second["dev"].dump(1);
    EXPECT_EQ(imports[0]["name"], name + ".dat");
    EXPECT_EQ(imports[0]["done"], true);
    EXPECT_EQ(imports[0]["error"], "");
    const std::string url = second["liveOps"]["configModel"]["url"];
    const std::string tail = "variants/" + name + ".dat";
    // Guards the subtraction below: the sizes are unsigned, so a shorter address would wrap around
    // to a huge offset and substr would throw.
    ASSERT_GE(url.size(), tail.size());
    EXPECT_EQ(url.substr(url.size() - tail.size()), tail) << url;
    EXPECT_EQ(second["liveOps"]["configModel"]["source"], "remote");
    // The imported variant is now the cached model of its version.
    auto stored = engine::WebRequest::Get(endpoint + "/" + BUCKET + "/config_model/variants/" + name + ".dat");
    // No frame loop runs in this process, so the request is moved along by hand. 3000 rounds of at
    // least 1 ms bound the wait to roughly three seconds or a little more, and a request that
    // stays open ends the loop too.
    for (int i = 0; i < 3000 && !stored->isDone(); ++i) {
        engine::WebRequests::Step();
        usleep(1000);
    }
    auto text = Quobix::Util::CompressionUtils::Uncompress(stored->data());
    ASSERT_TRUE(text);
    EXPECT_EQ(ReadFile(dataDir + "/ConfigCache/config_model_1.json"), *text);

    // Takes the variant out of the bucket so that later runs do not find it in their list. The
    // delete is asynchronous, hence the loop below that steps the requests until none is active.
    s3.DeleteFile(BUCKET, "config_model/variants/" + name + ".dat", [](const std::string&) {});
    for (int i = 0; i < 3000 && engine::WebRequests::activeCount() > 0; ++i) {
        engine::WebRequests::Step();
        usleep(1000);
    }
}

TEST_F(DevToolsRun, CheatsGrowTheUserToTheTopAndFinishTheTimedMatch) {
    // Ten seconds separate the cheats, so the growth is recorded well before the match is told to
    // end. The order of the two report entries checked below follows from these times.
    Script(Json::array({{{"at", 10}, {"dev", "Cheats.MaxSize"}}, {{"at", 20}, {"dev", "Cheats.FinishGame"}}}));
    Json j = Report("--headless --dev --mode Timer --autopilot --seed 4 --seconds 40 --kit " + kit + " --data-dir " +
                 dataDir + " --input " + input);
    const Json& dev = j["dev"];
    ASSERT_EQ(dev["cheats"].size(), 2u) << dev.dump(1);
    EXPECT_EQ(dev["cheats"][0]["name"], "MaxSize");
    EXPECT_EQ(dev["cheats"][0]["level"], 20);
    EXPECT_EQ(dev["cheats"][1]["name"], "FinishGame");
    ASSERT_EQ(dev["matchEnds"].size(), 1u) << dev.dump(1);
    // The finish cheat comes at 20 s and the match ends five seconds later, at 25 s. One second
    // either way absorbs frame steps and start-up offsets. Without the cheat's effect the end
    // would not fall in this window.
    EXPECT_LE(dev["matchEnds"][0].get<double>(), 26.0) << dev.dump(1);
    EXPECT_GE(dev["matchEnds"][0].get<double>(), 24.0) << "five seconds after the cheat";
}

namespace {
// Share of pixels in [x0, x1) x [y0, y1) (fractions of the picture, rows from the top)
// that differ clearly between two pictures of the same size.
double Changed(const engine::Texture& a, const engine::Texture& b, double x0, double y0, double x1, double y1) {
    const int w = a.width(), h = a.height();
    int changed = 0, all = 0;
    // Bounds are cut down to whole pixels and the upper one is excluded: for a height of 200, the
    // range 0.25 to 0.5 covers rows 50 to 99. Neighbouring areas therefore share no pixel.
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
        for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x) {
            // GetPixel counts rows from the bottom while the areas count from the top, so the row
            // is mirrored: in a picture 100 high, row 0 reads row 99.
            auto p = a.GetPixel(x, h - 1 - y), q = b.GetPixel(x, h - 1 - y);
            ++all;
            // The three channel differences are added up, so a change of 0.1 in two channels (0.2)
            // counts and one of 0.04 in three (0.12) does not. This keeps slight shading
            // differences out of the share.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f) ++changed;
        }
    // An area without pixels gives 0 rather than a division by zero.
    return all ? static_cast<double>(changed) / all : 0;
}
}  // namespace

// Takes one picture per run, then compares the pictures with a window open against one of the same
// scene without keys. The comparison waits for the second loop because it needs both plain
// pictures.
TEST_F(DevToolsRun, EachWindowShowsOverTheGameInItsArea) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: scripts/test runs this under xvfb-run";
    auto dir = fs::path(VORL_BINARY_DIR) / "test-artifacts";
    fs::create_directories(dir);
    struct Shot {
        const char* name;
        const char* args;
        Json events;
        // The window's area, fractions of the picture from the top-left corner.
        double x0, y0, x1, y1;
    } shots[] = {
        {"dev_home", "--seconds 6", Json::array(), 0, 0, 0, 0},
        {"dev_console_home", "--seconds 6", Json::array({{{"at", 4}, {"key", "F1"}}}), 0.05, 0.06, 0.9, 0.5},
        {"dev_abtest_home", "--seconds 6", Json::array({{{"at", 4}, {"key", "F2"}}}), 0.12, 0.12, 0.85, 0.55},
        {"dev_match", "--mode Timer --autopilot --seconds 14", Json::array(), 0, 0, 0, 0},
        {"dev_cheats_fps_match", "--mode Timer --autopilot --seconds 14",
         Json::array({{{"at", 10}, {"key", "F3"}}, {{"at", 10.5}, {"key", "F4"}}}), 0.05, 0.08, 0.5, 0.28},
    };
    // The console with its storage client: the variant list and the upload controls show.
    const std::string endpoint = S3rverEndpoint();
    ASSERT_FALSE(endpoint.empty()) << "s3rver is not running (fixture s3rver_start)";
    S3Manager s3("S3RVER", "S3RVER", RegionEndpoint::GetBySystemName("us-east-1"), endpoint);
    PointAtS3rver(s3, endpoint);
    std::map<std::string, std::shared_ptr<engine::Texture>> pictures;
    for (const Shot& s : shots) {
        Script(s.events);
        const std::string png = (dir / (std::string(s.name) + ".png")).string();
        // A picture left by an earlier run would pass for this one's, both in the exists check
        // below and in the comparison.
        fs::remove(png);
        // Each shot starts from an empty data folder and the same seed, so that the window is the
        // main difference from the plain picture.
        fs::remove_all(dataDir);
        GameRun r = RunGame(std::string("--dev --seed 2 ") + s.args + RunFiles() + " --input " + input +
                            " --screenshot " + png);
        // Skips only when the game failed and left no picture, which is how a display that cannot
        // be opened shows up. A failed run that still wrote its picture goes on to the comparison.
        if (r.exitCode != 0 && !fs::exists(png)) GTEST_SKIP() << "no window could be opened on " << display;
        pictures[s.name] = engine::Texture::Load(png);
        ASSERT_TRUE(pictures[s.name]) << png;
    }
    auto& home = *pictures["dev_home"];
    auto& match = *pictures["dev_match"];
    for (const Shot& s : shots) {
        // The two plain shots have a zero-width area and serve as the reference, so there is
        // nothing to compare.
        if (s.x1 <= s.x0) continue;
        // The shot's name picks its reference: dev_cheats_fps_match contains "match" and is held
        // against dev_match, dev_console_home against dev_home. A new shot has to follow this
        // naming.
        auto& keyless = std::string(s.name).find("match") != std::string::npos ? match : home;
        EXPECT_GT(Changed(keyless, *pictures[s.name], s.x0, s.y0, s.x1, s.y1), 0.3) << s.name;
    }
    // The frame-time label sits at the top centre.
    EXPECT_GT(Changed(match, *pictures["dev_cheats_fps_match"], 0.35, 0.0, 0.65, 0.05), 0.02) << "frame-time overlay";
}
