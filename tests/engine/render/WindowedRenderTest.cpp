// Opens a real window (Xvfb in scripts/test), runs the render test scene for a moment and
// checks its screenshot: the holes are dark, the ground around them is not, the title
// text and the button are drawn. The PNG is kept under the build folder's test-artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "content/test/RenderTestScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Texture.h"
#include "engine/render/Windowed.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

float Luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Pixels of `t` inside a screen rect (origin bottom left) that pass `keep`.
template <class F>
int Count(const Texture& t, Rect r, F keep) {
    int n = 0;
    for (int y = std::max(0, int(r.yMin())); y < std::min(t.height(), int(r.yMax())); ++y)
        for (int x = std::max(0, int(r.xMin())); x < std::min(t.width(), int(r.xMax())); ++x)
            n += keep(t.GetPixel(x, y)) ? 1 : 0;
    return n;
}

Rect ScreenRect(const char* objectName) {
    GameObject* g = GameObject::Find(objectName);
    if (!g) return {};
    Vector3 c[4];
    g->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

}  // namespace

TEST(WindowedRender, TestSceneShowsHolesTextAndButton) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: scripts/test runs this under xvfb-run";
    Log::SetConsole(false);
    FrameLoop::Reset();
    Screen::Reset();
    Input::Reset();
    SceneManager::ClearBuildList();
    SceneManager::RegisterScene(content::RenderTestScene::BUILD_INDEX, "RenderTest",
                                [](Scene&) { content::RenderTestScene::Build(); });
    SceneManager::LoadScene(content::RenderTestScene::BUILD_INDEX);
    FrameLoop::RunFrame(1.0 / 30);  // builds the scene, so that every windowed frame shows it

    std::filesystem::path dir = std::filesystem::path(VORL_BINARY_DIR) / "test-artifacts";
    std::filesystem::create_directories(dir);
    std::string png = (dir / "render_test_scene.png").string();
    std::filesystem::remove(png);

    WindowedRunOptions o;
    o.seconds = 1.0;
    o.screenshotPath = png;
    o.title = "Vorl render test";
    int frames = RunWindowed(o);
    if (frames < 0) GTEST_SKIP() << "no window or OpenGL 3.3 context could be opened on " << display;
    ASSERT_GE(frames, 1);

    auto shot = Texture::Load(png);
    ASSERT_TRUE(shot) << png;
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);

    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    using S = content::RenderTestScene;
    for (Vector3 hole : {S::HOLE_A, S::HOLE_B}) {
        Vector3 centre = cam->WorldToScreenPoint(hole);
        Vector3 beside = cam->WorldToScreenPoint(hole + Vector3(0, 0, S::HOLE_RADIUS + 1.0f));
        Color inHole = shot->GetPixel(int(centre.x), int(centre.y));
        Color ground = shot->GetPixel(int(beside.x), int(beside.y));
        SCOPED_TRACE("hole at screen " + std::to_string(int(centre.x)) + "," + std::to_string(int(centre.y)));
        EXPECT_LT(Luminance(inHole), 0.12f);
        EXPECT_GT(Luminance(ground), 0.3f);
        // A small area around the centre is dark too: the ground is cut, not just a dark dot.
        Rect around(centre.x - 6, centre.y - 6, 12, 12);
        EXPECT_EQ(Count(*shot, around, [](const Color& c) { return Luminance(c) > 0.2f; }), 0);
    }

    // The white title text: many bright pixels in its rect, and dark outline pixels.
    Rect title = ScreenRect("Title");
    ASSERT_GT(title.width, 0);
    EXPECT_GT(Count(*shot, title, [](const Color& c) { return Luminance(c) > 0.92f; }), 300);
    EXPECT_GT(Count(*shot, title, [](const Color& c) { return Luminance(c) < 0.25f; }), 50);
    // The button's blue background.
    Rect button = ScreenRect("PlayButton");
    EXPECT_GT(Count(*shot, button, [](const Color& c) { return c.b > 0.8f && c.r < 0.35f; }), 2000);

    // The grey-scale effect at full strength: the scene loses its colours, the canvas keeps them.
    Vector3 boxAt = cam->WorldToScreenPoint({-0.9f, 1.15f, 5.f});
    Color colourBox = shot->GetPixel(int(boxAt.x), int(boxAt.y));
    ASSERT_GT(std::max({colourBox.r, colourBox.g, colourBox.b}) - std::min({colourBox.r, colourBox.g, colourBox.b}), 0.2f)
        << "expected a coloured box at " << boxAt.x << "," << boxAt.y;
    cam->GetComponent<GrayscaleEffect>()->set_strength(1.f);
    std::string grayPng = (dir / "render_test_scene_gray.png").string();
    o.seconds = 0.3;
    o.screenshotPath = grayPng;
    ASSERT_GE(RunWindowed(o), 1);
    auto gray = Texture::Load(grayPng);
    ASSERT_TRUE(gray);
    Color g = gray->GetPixel(int(boxAt.x), int(boxAt.y));
    EXPECT_NEAR(g.r, g.g, 0.02f);
    EXPECT_NEAR(g.g, g.b, 0.02f);
    EXPECT_GT(Count(*gray, button, [](const Color& c) { return c.b > 0.8f && c.r < 0.35f; }), 2000);

    FrameLoop::Reset();
    Log::SetConsole(true);
}
