#pragma once
// The one engine reset every test fixture builds on: each test starts from an empty
// world, a fresh clock, an empty build list and a quiet console, and leaves them so.
// A fixture that resets more (physics, input, data folders) does it in BeforeEach and
// AfterEach, which run inside the engine reset.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        BeforeEach();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        AfterEach();
        engine::Log::SetConsole(true);
    }
    virtual void BeforeEach() {}
    virtual void AfterEach() {}

    static void Frames(int n = 1, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
    }
};
