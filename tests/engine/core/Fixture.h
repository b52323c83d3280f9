#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Prefab.h"

// Every test starts from an empty world and a fresh clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::SceneManager::ClearBuildList();
        engine::Log::SetConsole(true);
    }
    static void Frames(int n, double dt = 1.0 / 30) {
        for (int i = 0; i < n; ++i) engine::FrameLoop::RunFrame(dt);
    }
};

// Shared call journal for the lifecycle tests.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}
