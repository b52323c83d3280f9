#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SmallVisuals.h"

class SmallVisuals : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Screen::Reset();
        engine::Log::SetConsole(true);
    }
    // Builds the script with one orthographic camera and one interface root, then runs a frame.
    std::pair<engine::Camera*, engine::RectTransform*> Run(int w, int h) {
        engine::Screen::SetResolution(w, h);
        auto* camGo = engine::GameObject::Create("Camera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        auto* root = engine::GameObject::Create("Root")->AddComponent<engine::RectTransform>();
        auto* script = engine::GameObject::Create("Script")->AddComponent<IPhoneXScript>();
        script->camerasToResize.push_back(cam);
        script->contentToResize.push_back(root);
        engine::FrameLoop::RunFrame(1.0 / 30);
        return {cam, root};
    }
};

TEST_F(SmallVisuals, TallScreensResizeCamerasAndInterfaceRoots) {
    auto [cam, root] = Run(900, 1950);
    EXPECT_NEAR(cam->orthographicSize, 12.14f, 1e-4);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 0.9f);
}

TEST_F(SmallVisuals, OrdinaryScreensAreLeftAlone) {
    auto [cam, root] = Run(900, 1600);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.f);
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1.f);
}

TEST_F(SmallVisuals, PlatformObjectsAndRotation) {
    auto* ios = engine::GameObject::Create("iOS");
    auto* android = engine::GameObject::Create("Android");
    android->SetActive(false);
    {
        engine::World::Batch batch;
        auto* e = engine::GameObject::Create("Enabler")->AddComponent<PlatformObjectEnabler>();
        e->iOSObjects.push_back(ios);
        e->androidObjects.push_back(android);
    }
    EXPECT_FALSE(ios->activeSelf());
    EXPECT_TRUE(android->activeSelf());

    auto* spin = engine::GameObject::Create("Spinner")->AddComponent<LoadingRotation>();
    spin->m_Rotation = {0, 0, 90};
    for (int i = 0; i < 30; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    EXPECT_NEAR(engine::Quat::Angle(spin->transform()->rotation(), engine::Quat::Euler(0, 0, 90)), 0.f, 0.5f);
}
