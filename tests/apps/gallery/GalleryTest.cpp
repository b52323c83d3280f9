// The widget gallery tool, run like the game binary: a scripted drag swipes its pager and
// carousel headless, and a windowed screenshot (under Xvfb) shows the widgets mid-animation.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"

namespace {

// The exit code stays -1 when the tool could not be started or did not exit normally.
struct GalleryRun {
    int exitCode = -1;
    std::string out;
};

// Collects stdout until the tool closes it. Stderr is dropped, so the JSON that --report - prints
// there can be parsed without log lines mixed in.
GalleryRun Gallery(const std::string& args) {
    const std::string cmd = std::string(VORL_BINARY_DIR) + "/apps/gallery/vorl-gallery " + args + " 2>/dev/null";
    GalleryRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The folder lives in the build tree and is not cleared between runs, so its files can be looked
// at later, but old ones can also still be there.
std::filesystem::path Artifacts() {
    auto dir = std::filesystem::path(VORL_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

// Drives two drags from a script and checks where the widgets end up in the report; a second run
// without the script shows that the movement came from the drags.
TEST(Gallery, ScriptedDragsSwipeThePagerAndTheCarousel) {
    const auto script = Artifacts() / "gallery_drags.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the tool opens it.
    std::ofstream(script) << R"({"events": [
        {"at": 1.0, "drag": "Pager", "dx": -300, "dy": 0, "seconds": 0.3},
        {"at": 2.5, "drag": "Carousel", "dx": -120, "dy": 0, "seconds": 0.3}]})";
    GalleryRun r = Gallery("--headless --seconds 4 --seed 3 --input " + script.string() + " --report -");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Parsing without exceptions turns bad output into a discarded value, so the assertion below
    // can print what the tool wrote.
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    const auto& g = j["gallery"];
    EXPECT_EQ(g["pagerPage"], 1);
    EXPECT_FLOAT_EQ(g["pagerContentX"].get<float>(), -500.f);
    EXPECT_EQ(g["carouselCard"], 3);
    EXPECT_FLOAT_EQ(g["carouselContentX"].get<float>(), -200.f);
    EXPECT_EQ(g["tabsSnapping"], false);
    EXPECT_EQ(g["burstArrivals"], 20);
    EXPECT_EQ(g["burstsComplete"], 1);
    EXPECT_EQ(j["log"]["warnings"], 0);
    EXPECT_EQ(j["log"]["errors"], 0);
    // Without the script nothing moves.
    GalleryRun still = Gallery("--headless --seconds 2 --seed 3 --report -");
    auto s = nlohmann::json::parse(still.out, nullptr, false);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(s["gallery"]["pagerPage"], 0);
    EXPECT_FLOAT_EQ(s["gallery"]["pagerContentX"].get<float>(), 0.f);
}

TEST(Gallery, ScreenshotMidAnimationShowsTheBurst) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: scripts/test runs this under xvfb-run";
    const std::string png = (Artifacts() / "widget_gallery.png").string();
    // A picture left from an earlier run would otherwise hide that this run made none.
    std::filesystem::remove(png);
    GalleryRun r = Gallery("--seconds 1.3 --seed 3 --screenshot " + png);
    // Skips only when the run failed and left no picture; a picture that was written is still
    // checked.
    if (r.exitCode != 0 && !std::filesystem::exists(png)) GTEST_SKIP() << "no window could be opened on " << display;
    auto shot = engine::Texture::Load(png);
    ASSERT_TRUE(shot) << png;
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);
    // The icons fly between the bottom-left and the top-right corner, over the dark background:
    // their gold pixels on that diagonal band (the target's own disc excluded), against a
    // shot between two bursts.
    auto goldOnTheDiagonal = [](const engine::Texture& t) {
        int n = 0;
        for (int y = 0; y < 820; ++y)
            for (int x = 0; x < 540; ++x) {
                // Keeps pixels whose relative x and y differ by at most 0.25: (270, 480) gives 0.5
                // - 0.5 = 0 and counts, while (0, 480) gives 0.5 and is passed over.
                if (std::abs((x / 540.f) - (y / 960.f)) > 0.25f) continue;
                engine::Color c = t.GetPixel(x, y);
                n += (c.r > 0.8f && c.g > 0.6f && c.b < 0.45f) ? 1 : 0;
            }
        return n;
    };
    const int gold = goldOnTheDiagonal(*shot);
    const std::string quietPng = (Artifacts() / "widget_gallery_between_bursts.png").string();
    ASSERT_EQ(Gallery("--seconds 2.6 --seed 3 --screenshot " + quietPng).exitCode, 0);
    auto quiet = engine::Texture::Load(quietPng);
    ASSERT_TRUE(quiet);
    const int quietGold = goldOnTheDiagonal(*quiet);
    std::printf("gold pixels: %d in flight, %d between bursts\n", gold, quietGold);
    // The fixed minimum matters when the quiet shot has almost no gold, since four times zero
    // would let a single pixel pass.
    EXPECT_GT(gold, 300);
    EXPECT_GT(gold, 4 * quietGold);
    // The half bar: its left half lit, its right half dark.
    engine::Color left = shot->GetPixel(150, 960 - 740), right = shot->GetPixel(400, 960 - 740);
    EXPECT_GT(left.b, 0.8f);
    EXPECT_LT(right.b, 0.3f);
}
