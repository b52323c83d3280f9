#pragma once
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIBuilder.h"

// An empty world, a 540 x 960 screen, no pending input.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::EventSystem::Reset();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::Log::SetConsole(true);
    }
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
    // A canvas whose units are screen pixels.
    static engine::Canvas* PixelCanvas() {
        auto* go = engine::GameObject::Create("Canvas");
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<engine::Canvas>();
    }
    static void Tap(const engine::Vector2& p) {
        engine::Input::InjectPointerDown(p);
        engine::Input::InjectPointerUp(p);
        Frames(2);
    }
};
